// The text readers (object files, text data, caption files) on files their database refuses: each
// reader gets nothing, applies nothing, and the trace says once which file and why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/ResourceManager.h"
#include "core/ResourceTree.h"
#include "core/ResourceZipfile.h"
#include "core/WinFileSpec.h"
#include "framework/app/IHasLoadableTxtData.h"
#include "framework/app/TxtDataManager.h"
#include "framework/nodes/ObjectDefinitionLoader.h"
#include "framework/objects/GenericObject.h"
#include "framework/objects/ObjectList.h"
#include "framework/sound/ClosedCaption.h"
#include "support/ArchiveContent.h"
#include "support/TempDir.h"
#include "support/WindowsPath.h"

namespace fs = std::filesystem;

namespace {

class CountingTarget : public IHasLoadableTxtData {
public:
  void SetTxtValue(const char*, const char*) override { ++m_values; }
  int m_values = 0;
};

size_t Count(const std::string& trace, const std::string& what) {
  size_t count = 0;
  for (size_t at = trace.find(what); at != std::string::npos; at = trace.find(what, at + 1)) ++count;
  return count;
}

class RefusedText : public testing::Test {
protected:
  void SetUp() override {
    setenv("PILO_TRACE", "1", 1);
    const fs::path folder = m_dir.Path() / "Folder";
    fs::create_directories(folder);
    test::WriteFile(folder / "Huge.txt", "");
    ASSERT_EQ(truncate((folder / "Huge.txt").c_str(), off_t{1} << 30), 0);
    ASSERT_EQ(mkfifo((folder / "Pipe.txt").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder / "Zero.txt");

    const std::string text = "[GenericObject portrait]\r\nx = 1\r\n";
    test::WriteZip(m_archive, {{"Damaged.txt", text + text + text, 8}});
    std::string bytes = test::ReadFile(m_archive);
    // The deflate stream cut short by a member that claims more than it holds.
    test::PutU32(bytes, test::CentralRecordOffset(bytes, 0) + test::kCentralUncompressedSize, 200);
    test::WriteFile(m_archive, bytes);

    Qel::ResourceManager* resources = Qel::ResourceManager::GetInstance();
    std::shared_ptr<Qel::IFileSpec> root = Qel::WinFileSpec::Create();
    root->SetPath(test::WindowsPathOf(folder));
    auto tree = std::make_shared<Qel::ResourceTree>();
    ASSERT_TRUE(tree->Open(root, 0));
    resources->AddResourceFile(tree, 1);
    std::shared_ptr<Qel::IFileSpec> archive = Qel::WinFileSpec::Create();
    archive->SetPath(test::WindowsPathOf(m_archive));
    auto zip = std::make_shared<Qel::ResourceZipfile>();
    ASSERT_TRUE(zip->Open(archive, 0));
    resources->AddResourceFile(zip, 0);
  }
  void TearDown() override { Qel::ResourceManager::DestroyInstance(); }

  test::TempDir m_dir;
  const fs::path m_archive = m_dir.Path() / "SignIn.qel";
};

}  // namespace

TEST_F(RefusedText, EveryTextReaderGetsNothingAndTheRefusalIsTracedOnce) {
  const std::string folder = (m_dir.Path() / "Folder").string();
  const struct {
    const char* name;
    std::string line;  // the one refusal the trace must hold
  } files[] = {
      {"Huge",
       "WARN: Resource file " + folder +
           "/Huge.txt refused: it is larger than the limit for its kind (1073741824 bytes; the limit is "
           "8388608).\n"},
      {"Pipe", "WARN: Resource file " + folder + "/Pipe.txt refused: it is not a regular file.\n"},
      {"zero", "WARN: Resource file " + folder + "/Zero.txt refused: it is not a regular file.\n"},
      {"damaged", "WARN: Member Damaged.txt of zip archive " + m_archive.string() +
                      " refused: damaged data: it inflates to 99 bytes, not the 200 it declares.\n"},
  };
  const struct {
    const char* reader;
    std::function<bool(const char*)> load;
  } readers[] = {
      {"object file",
       [](const char* name) {
         ObjectList list;
         const bool loaded = ObjectDefinitionLoader::Instance().Load(name, list);
         EXPECT_EQ(list.At(0), nullptr);
         return loaded;
       }},
      {"text data",
       [](const char* name) {
         CountingTarget target;
         const bool loaded = TxtDataManager::Instance().LoadTxtData(name, target);
         EXPECT_EQ(target.m_values, 0);
         return loaded;
       }},
      {"caption file",
       [](const char* name) {
         ClosedCaption caption(nullptr, nullptr, nullptr, true);
         return caption.Load(name);
       }},
  };
  for (const auto& reader : readers) {
    for (const auto& file : files) {
      SCOPED_TRACE(std::string(reader.reader) + " " + file.name);
      testing::internal::CaptureStderr();
      EXPECT_FALSE(reader.load(file.name));
      const std::string trace = testing::internal::GetCapturedStderr();
      EXPECT_NE(trace.find(file.line), std::string::npos) << trace;
      EXPECT_EQ(Count(trace, "refused"), 1u) << trace;
    }
  }
}
