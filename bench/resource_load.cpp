// Loading resources through the databases against doing the same work by hand: every member of an
// archive through the zip database against zlib's raw inflate, and every file of a tree through the
// directory database against plain reads, for large files and for many small ones apart, since the
// bytes of the large ones hide what each load costs before its first byte.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Interleaved.h"
#include "RatioReporter.h"
#include "core/ResourceAddress.h"
#include "core/ResourceTree.h"
#include "core/ResourceZipfile.h"
#include "core/WinFileSpec.h"
#include "support/ArchiveContent.h"
#include "support/WindowsPath.h"

namespace fs = std::filesystem;

namespace {

struct Member {
  std::string path;  // relative to the tree
  uint32_t hash = 0;
  uint32_t type = 0;
  uint16_t method = 0;
  uint32_t crc = 0;
  uint32_t dataOffset = 0;
  uint32_t compressedSize = 0;
  uint32_t uncompressedSize = 0;
};

// The members of one size class, and their bytes.
struct MemberSet {
  std::vector<Member> members;
  uint64_t totalBytes = 0;
};

// The test data, made once per run in a temporary folder, as a tree and as an archive of that tree:
// 32 MB in 40 large members of both kinds (compressible and not), and 256 files of 4 KB.
class Content {
public:
  static Content& Get() {
    static Content content;
    return content;
  }
  ~Content() { fs::remove_all(m_root); }

  const fs::path& Tree() const { return m_tree; }
  const fs::path& Archive() const { return m_archive; }
  const MemberSet& Large() const { return m_large; }
  const MemberSet& Small() const { return m_small; }

private:
  Content() {
    std::string pattern = (fs::temp_directory_path() / "qelbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_root = pattern;
    m_tree = m_root / "tree";
    m_archive = m_root / "Bench.qel";
    std::map<std::string, std::string> files;
    for (uint32_t i = 0; i < 24; ++i)
      files["sprites/s" + std::to_string(i) + ".qela"] = test::Compressible(1 << 20, i + 1);
    for (uint32_t i = 0; i < 16; ++i)
      files["sounds/n" + std::to_string(i) + ".wav"] = test::Incompressible(1 << 19, i + 1);
    for (uint32_t i = 0; i < kSmallFiles; ++i)
      files["text/t" + std::to_string(i) + ".txt"] = test::Compressible(kSmallSize, 100 + i);
    for (const auto& [path, data] : files) {
      fs::create_directories((m_tree / path).parent_path());
      std::ofstream(m_tree / path, std::ios::binary)
          .write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    test::ZipFolder(m_tree, m_archive, 6);
    IndexArchive();
  }

  // The reference's own reading of the archive layout, done once and not timed.
  void IndexArchive() {
    std::ifstream in(m_archive, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint16_t entries = test::GetU16(bytes, test::EndRecordOffset(bytes) + test::kEndEntries);
    for (int i = 0; i < entries; ++i) {
      const size_t at = test::CentralRecordOffset(bytes, i);
      Member member;
      member.method = test::GetU16(bytes, at + test::kCentralMethod);
      member.crc = test::GetU32(bytes, at + test::kCentralCrc);
      member.compressedSize = test::GetU32(bytes, at + test::kCentralCompressedSize);
      member.uncompressedSize = test::GetU32(bytes, at + test::kCentralUncompressedSize);
      const uint32_t local = test::GetU32(bytes, at + test::kCentralLocalOffset);
      member.path =
          bytes.substr(at + test::kCentralRecordSize, test::GetU16(bytes, at + test::kCentralNameLength));
      member.dataOffset = local + test::kLocalHeaderSize +
                          test::GetU16(bytes, local + test::kLocalNameLength) +
                          test::GetU16(bytes, local + test::kLocalExtraLength);
      if (member.path.back() == '/') continue;
      const std::string name = fs::path(member.path).stem().string();
      const std::string extension = fs::path(member.path).extension().string();
      member.hash = Qel::NameHash(name.c_str());
      member.type = Qel::TypeCodeFromExtension(extension.c_str());
      MemberSet& set = member.uncompressedSize <= kSmallSize ? m_small : m_large;
      set.totalBytes += member.uncompressedSize;
      set.members.push_back(member);
    }
  }

  static constexpr uint32_t kSmallFiles = 256;
  static constexpr uint32_t kSmallSize = 4096;

  fs::path m_root;
  fs::path m_tree;
  fs::path m_archive;
  MemberSet m_large;
  MemberSet m_small;
};

std::shared_ptr<Qel::IFileSpec> SpecOf(const fs::path& path) {
  std::shared_ptr<Qel::IFileSpec> spec = Qel::WinFileSpec::Create();
  spec->SetPath(test::WindowsPathOf(path));
  return spec;
}

void ZipfileLoad(benchmark::State& state, const MemberSet& set) {
  const Content& content = Content::Get();
  Qel::ResourceZipfile zip;
  if (!zip.Open(SpecOf(content.Archive()), 0)) {
    state.SkipWithError("archive refused");
    return;
  }
  for (auto _ : state) {
    for (const Member& member : set.members) {
      std::shared_ptr<Qel::IMemoryBlock> block;
      zip.Load(member.hash, member.type, block);
      if (!block || block->GetSize() != member.uncompressedSize) {
        state.SkipWithError("load failed");
        return;
      }
      benchmark::DoNotOptimize(block->GetData());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.totalBytes));
}

// The same members read straight from the file: one read of the compressed bytes, one inflate call
// into a block of the final size, and the CRC-32 checked against the central directory's, as the
// database checks it. The check is the plain one a reader that verifies would write: one pass over
// the whole block after the inflate.
void ZlibInflate(benchmark::State& state, const MemberSet& set) {
  const Content& content = Content::Get();
  const int fd = open(content.Archive().c_str(), O_RDONLY);
  std::vector<uint8_t> compressed;
  for (auto _ : state) {
    for (const Member& member : set.members) {
      std::unique_ptr<uint8_t, decltype(&std::free)> out(
          static_cast<uint8_t*>(std::malloc(member.uncompressedSize ? member.uncompressedSize : 1)),
          &std::free);
      if (member.method == 0) {
        if (pread(fd, out.get(), member.uncompressedSize, member.dataOffset) != member.uncompressedSize) {
          state.SkipWithError("read failed");
          return;
        }
      } else {
        compressed.resize(member.compressedSize);
        if (pread(fd, compressed.data(), member.compressedSize, member.dataOffset) != member.compressedSize) {
          state.SkipWithError("read failed");
          return;
        }
        z_stream z{};
        inflateInit2(&z, -MAX_WBITS);
        z.next_in = compressed.data();
        z.avail_in = member.compressedSize;
        z.next_out = out.get();
        z.avail_out = member.uncompressedSize;
        const int result = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        if (result != Z_STREAM_END) {
          state.SkipWithError("inflate failed");
          return;
        }
      }
      if (static_cast<uint32_t>(crc32(0L, out.get(), member.uncompressedSize)) != member.crc) {
        state.SkipWithError("CRC-32 differs");
        return;
      }
      benchmark::DoNotOptimize(out.get());
    }
  }
  close(fd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.totalBytes));
}

void TreeLoad(benchmark::State& state, const MemberSet& set) {
  const Content& content = Content::Get();
  Qel::ResourceTree tree;
  tree.Open(SpecOf(content.Tree()), 0);
  for (auto _ : state) {
    for (const Member& member : set.members) {
      std::shared_ptr<Qel::IMemoryBlock> block;
      tree.Load(member.hash, member.type, block);
      if (!block || block->GetSize() != member.uncompressedSize) {
        state.SkipWithError("load failed");
        return;
      }
      benchmark::DoNotOptimize(block->GetData());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.totalBytes));
}

// The same files opened, sized and read whole with POSIX calls.
void PlainRead(benchmark::State& state, const MemberSet& set) {
  const Content& content = Content::Get();
  std::vector<std::string> paths;
  for (const Member& member : set.members) paths.push_back((content.Tree() / member.path).string());
  for (auto _ : state) {
    for (const std::string& path : paths) {
      const int fd = open(path.c_str(), O_RDONLY);
      struct stat info {};
      if (fd < 0 || fstat(fd, &info) != 0) {
        state.SkipWithError("open failed");
        return;
      }
      const size_t size = static_cast<size_t>(info.st_size);
      std::unique_ptr<uint8_t, decltype(&std::free)> out(static_cast<uint8_t*>(std::malloc(size ? size : 1)),
                                                         &std::free);
      size_t got = 0;
      while (got < size) {
        const ssize_t n = read(fd, out.get() + got, size - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      close(fd);
      benchmark::DoNotOptimize(out.get());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.totalBytes));
}

// Each side of each pair, on the large members and on the small ones.
void ZipfileLoadLarge(benchmark::State& state) {
  ZipfileLoad(state, Content::Get().Large());
}
void ZlibInflateLarge(benchmark::State& state) {
  ZlibInflate(state, Content::Get().Large());
}
void TreeLoadLarge(benchmark::State& state) {
  TreeLoad(state, Content::Get().Large());
}
void PlainReadLarge(benchmark::State& state) {
  PlainRead(state, Content::Get().Large());
}
void ZipfileLoadSmall(benchmark::State& state) {
  ZipfileLoad(state, Content::Get().Small());
}
void ZlibInflateSmall(benchmark::State& state) {
  ZlibInflate(state, Content::Get().Small());
}
void TreeLoadSmall(benchmark::State& state) {
  TreeLoad(state, Content::Get().Small());
}
void PlainReadSmall(benchmark::State& state) {
  PlainRead(state, Content::Get().Small());
}

// Interleaved repetitions: with one run of each side after the other, a busy moment of a shared
// machine fell on one side only and moved the ratio by up to a fifth from run to run.
void Repeated(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->MinTime(0.05)->Repetitions(40);
}
BENCHMARK(ZipfileLoadLarge)->Apply(Repeated);
BENCHMARK(ZlibInflateLarge)->Apply(Repeated);
BENCHMARK(TreeLoadLarge)->Apply(Repeated);
BENCHMARK(PlainReadLarge)->Apply(Repeated);
BENCHMARK(ZipfileLoadSmall)->Apply(Repeated);
BENCHMARK(ZlibInflateSmall)->Apply(Repeated);
BENCHMARK(TreeLoadSmall)->Apply(Repeated);
BENCHMARK(PlainReadSmall)->Apply(Repeated);

}  // namespace

int main(int argc, char** argv) {
  // Small loads have their own goal: a load's fixed cost may add a tenth to a bare read of 4 KB.
  bench::RatioReporter reporter("bytes_per_second", {{"ZipfileLoadLarge", "ZlibInflateLarge", 0.90},
                                                     {"ZipfileLoadSmall", "ZlibInflateSmall", 0.90},
                                                     {"TreeLoadLarge", "PlainReadLarge", 0.95},
                                                     {"TreeLoadSmall", "PlainReadSmall", 0.90}});
  return bench::RunInterleaved(argc, argv, &reporter);
}
