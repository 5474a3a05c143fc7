// The frame that switches nodes on the generated content (sign-in to hub, hub to each mini-game) against
// the same work done bare: the images the last node held let go, the files the switch opens, each read
// as far as the switch read it and closed, in the same order and as often, the images it inflates
// inflated again with zlib, and its first frame written to a back buffer and to the window.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "NodeTable.h"
#include "RatioReporter.h"
#include "WorkFolder.h"
#include "framework/app/MoviePlayer.h"
#include "framework/app/NodeId.h"
#include "framework/nodes/NodeFactory.h"
#include "framework/nodes/NodeManager.h"
#include "framework/progress/ActivePlayerData.h"
#include "framework/progress/CurrentPlayer.h"
#include "framework/progress/SaveGameManager.h"
#include "framework/shell/WinApp.h"
#include "platform/win/kernel/Module.h"

namespace {

namespace fs = std::filesystem;

// The generated content set of the build tree the benchmark is built in (its "content" folder).
const fs::path kContent = fs::canonical("/proc/self/exe").parent_path().parent_path() / "content";
// Every switch done within a tenth of a second, the pause a player takes for the click's answer.
constexpr double kGoalMilliseconds = 100;

struct Target {
  const char* name;
  int32_t from;
  int32_t to;
  const char* database;  // the folder of the node's own database
  const char* save;      // the player signed in
};

const Target kTargets[] = {
    {"hub", kNodeSignIn, kNodeHub, "HUB", "fresh.sav"},
    {"game3", kNodeHub, kNodeGame3, "GAME3", "game3-first.sav"},
    {"game4", kNodeHub, kNodeGame4, "GAME4", "game4-hub.sav"},
    {"game5", kNodeHub, kNodeGame5, "GAME5", "game5-new.sav"},
    {"game6", kNodeHub, kNodeGame6, "GAME6", "level2.sav"},
    {"game7", kNodeHub, kNodeGame7, "Game7", "game7-hub.sav"},
    {"game8", kNodeHub, kNodeGame8, "GAME8", "game8-hub.sav"},
    {"game9", kNodeHub, kNodeGame9, "Game9", "game9-hub.sav"},
};

void RequireContent() {
  if (fs::is_directory(kContent)) return;
  std::fprintf(stderr, "no content at %s: make it with fixture-content --out %s --form both --voice tone\n",
               kContent.c_str(), kContent.c_str());
  std::exit(1);
}

// The desktop the game's window opens on, as a player's is: true colour, 32 bits a pixel (an X server
// at depth 24 gives that). SDL's headless driver starts as an 8-bit paletted desktop, and the game's
// window takes the desktop's depth, so every present would map each pixel through a palette, work no
// player's frame does; a 32-bit mode set before the game starts is the desktop it finds. Another
// driver named by the caller keeps its own desktop.
void StartDesktop() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (std::string_view(std::getenv("SDL_VIDEODRIVER")) != "dummy") return;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !SDL_SetVideoMode(1024, 768, 32, SDL_SWSURFACE)) {
    std::fprintf(stderr, "no 32-bit desktop: %s\n", SDL_GetError());
    std::exit(1);
  }
}

// The game started in a folder of its own on the content set, as the player starts it.
class Game {
public:
  Game() {
    StartDesktop();
    std::ofstream("Pilo.ini") << "[Config]\nhdpath = " << kContent.string() << "\nwindowed = true\n";
    NodeFactory::SetNodeTable(&NodeTable::CreateNode);
    if (!GetWinApp().Init(plat::win::GetModuleHandleA(nullptr), nullptr, "", 10)) std::exit(1);
    // Straight on to sign-in, as a player who clicks through the title does: the title's first update
    // would start its movies, and a movie left playing pauses the game and is decoded and drawn in
    // place of the scene in every switch measured, which no switch in play does.
    NodeManager::Instance().RequestNode(kNodeSignIn);
    GetWinApp().Frame();
    if (MoviePlayer::Instance().IsPlaying()) {
      std::fprintf(stderr, "a movie plays after the title\n");
      std::exit(1);
    }
    const SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen)
      std::fprintf(stderr, "game screen: %dx%d, %d bits a pixel\n", screen->w, screen->h,
                   screen->format->BitsPerPixel);
  }
  ~Game() {
    GetWinApp().Shutdown();
    // The desktop was started here, not by the game, which leaves it running.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The save as slot 0's file, loaded and signed in as the sign-in screen leaves it.
  void SignIn(const char* save) {
    fs::copy_file(kContent / "saves" / save, "SaveGame0.sav", fs::copy_options::overwrite_existing);
    if (!SaveGameManager::Instance().LoadSlot(0)) std::exit(1);
    SaveGameManager::Instance().SetCurrentSlot(0);
    ActivePlayerData.AssignByValue(CurrentPlayer::Instance());
    ActivePlayerData.saveSlot = 0;
    ActivePlayerData.signedIn = 1;
  }

  void Enter(int32_t node) {
    NodeManager::Instance().RequestNode(node);
    GetWinApp().Frame();
    if (NodeManager::Instance().GetCurrentId() != node) std::exit(1);
  }

private:
  // Entered before the settings are written, left after the shut-down.
  bench::WorkFolder m_folder;
};

// Made at the first switch, shut down before the program ends.
std::unique_ptr<Game> gGame;

Game& GetGame() {
  if (!gGame) {
    RequireContent();
    gGame = std::make_unique<Game>();
  }
  return *gGame;
}

// One file a switch opened for reading, and how many bytes it read from it before closing it.
struct FileRead {
  std::string path;
  size_t bytes = 0;
};

// One image a switch inflated: its compressed bytes and the size they make.
struct Inflation {
  std::string compressed;
  size_t size = 0;
};

// What one switch did with files and images.
struct SwitchWork {
  std::vector<FileRead> reads;
  std::vector<Inflation> inflations;
};

// The files opened for reading while a switch is recorded, in the order opened, with the reads made
// through each, and the images inflated. The program's own open, read, close, uncompress and inflateEnd
// stand in front of the libraries', which do the work: every file and image of the game, wherever it
// opens or inflates it, is seen.
class FileRecorder {
public:
  static FileRecorder& Get() {
    static FileRecorder recorder;
    return recorder;
  }

  void Start() {
    std::lock_guard lock(m_mutex);
    m_work = {};
    m_open.clear();
    m_on = true;
  }
  SwitchWork Stop() {
    std::lock_guard lock(m_mutex);
    m_on = false;
    return std::move(m_work);
  }

  void Opened(int fd, const char* path, int flags) {
    if (!m_on || fd < 0 || (flags & O_ACCMODE) != O_RDONLY || (flags & O_DIRECTORY)) return;
    std::lock_guard lock(m_mutex);
    if (!m_on) return;
    m_open[fd] = m_work.reads.size();
    m_work.reads.push_back({path, 0});
  }
  void Read(int fd, ssize_t got) {
    if (!m_on || got <= 0) return;
    std::lock_guard lock(m_mutex);
    const auto found = m_open.find(fd);
    if (found != m_open.end()) m_work.reads[found->second].bytes += static_cast<size_t>(got);
  }
  void Closed(int fd) {
    if (!m_on) return;
    std::lock_guard lock(m_mutex);
    m_open.erase(fd);
  }
  void Inflated(const Bytef* compressed, uLong length, uLongf size) {
    if (!m_on) return;
    std::lock_guard lock(m_mutex);
    m_work.inflations.push_back({std::string(reinterpret_cast<const char*>(compressed), length), size});
  }
  // A zlib stream taken apart by its reader, which checks the two-byte header itself, inflates the
  // data after it raw and checks the checksum that follows: at the raw stream's end, the checksum of
  // what it made lies next in its input. The header before the data is read only once that matched, so
  // a raw stream of another kind (a zip member's) is never read outside its own bytes.
  void RawInflationEnds(const z_stream& stream) {
    if (!m_on || !stream.next_in || !stream.next_out || stream.avail_in < 4 || stream.total_out == 0) return;
    const Bytef* const made = stream.next_out - stream.total_out;
    const Bytef* const sum = stream.next_in;
    const uLong stored = uLong{sum[0]} << 24 | uLong{sum[1]} << 16 | uLong{sum[2]} << 8 | sum[3];
    if (stored != adler32(adler32(0, nullptr, 0), made, static_cast<uInt>(stream.total_out))) return;
    const Bytef* const header = stream.next_in - stream.total_in - 2;
    if ((header[0] << 8 | header[1]) % 31 != 0 || (header[0] & 0x0F) != Z_DEFLATED) return;
    Inflated(header, stream.total_in + 6, stream.total_out);
  }

private:
  std::mutex m_mutex;
  std::atomic<bool> m_on{false};
  SwitchWork m_work;
  std::map<int, size_t> m_open;  // each open descriptor's entry in m_work.reads
};

template <class Function>
Function* Next(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  static auto* const next = Next<int(const char*, int, ...)>("open");
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, unsigned));
    va_end(arguments);
  }
  const int fd = next(path, flags, mode);
  FileRecorder::Get().Opened(fd, path, flags);
  return fd;
}

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  static auto* const next = Next<ssize_t(int, void*, size_t)>("read");
  const ssize_t got = next(fd, buffer, count);
  FileRecorder::Get().Read(fd, got);
  return got;
}

extern "C" int close(int fd) {
  static auto* const next = Next<int(int)>("close");
  FileRecorder::Get().Closed(fd);
  return next(fd);
}

extern "C" int uncompress(Bytef* out, uLongf* size, const Bytef* compressed, uLong length) {
  static auto* const next = Next<int(Bytef*, uLongf*, const Bytef*, uLong)>("uncompress");
  const int result = next(out, size, compressed, length);
  if (result == Z_OK) FileRecorder::Get().Inflated(compressed, length, *size);
  return result;
}

extern "C" int inflateEnd(z_streamp stream) {
  static auto* const next = Next<int(z_streamp)>("inflateEnd");
  if (stream) FileRecorder::Get().RawInflationEnds(*stream);
  return next(stream);
}

namespace {

void NodeSwitch(benchmark::State& state, const Target& target) {
  Game& game = GetGame();
  game.SignIn(target.save);
  for (auto _ : state) {
    state.PauseTiming();
    game.Enter(target.from);
    state.ResumeTiming();
    game.Enter(target.to);
  }
  state.counters["ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The file and image work of the switch to the target, recorded from one switch made after another,
// so that what is made once for the whole run is not counted; and the images inflated by the switch
// back to the node it leaves, which that node holds when the switch lets it go.
struct RecordedSwitch {
  SwitchWork work;
  std::vector<size_t> held;
};

RecordedSwitch RecordSwitch(const Target& target) {
  Game& game = GetGame();
  game.SignIn(target.save);
  game.Enter(target.from);
  game.Enter(target.to);
  FileRecorder::Get().Start();
  game.Enter(target.from);
  RecordedSwitch recorded;
  for (const Inflation& inflation : FileRecorder::Get().Stop().inflations)
    recorded.held.push_back(inflation.size);
  FileRecorder::Get().Start();
  game.Enter(target.to);
  recorded.work = FileRecorder::Get().Stop();
  return recorded;
}

// Memory of the given sizes, each block new and written, as images a node has loaded are.
std::vector<std::unique_ptr<Bytef[]>> WrittenBlocks(const std::vector<size_t>& sizes) {
  std::vector<std::unique_ptr<Bytef[]>> blocks;
  blocks.reserve(sizes.size());
  for (const size_t size : sizes) {
    blocks.emplace_back(new Bytef[std::max<size_t>(size, 1)]);
    std::memset(blocks.back().get(), 0x5a, size);
  }
  return blocks;
}

void SwitchWorkBare(benchmark::State& state, const Target& target) {
  const RecordedSwitch recorded = RecordSwitch(target);
  const SwitchWork& work = recorded.work;
  size_t inflated = 0;
  for (const Inflation& inflation : work.inflations) inflated += inflation.size;
  // The first frame: every pixel of the screen drawn once into the back buffer and shown once.
  const SDL_Surface* screen = SDL_GetVideoSurface();
  const size_t frameBytes =
      screen ? static_cast<size_t>(screen->w) * static_cast<size_t>(screen->h) * screen->format->BytesPerPixel
             : 0;
  std::vector<Bytef> background(frameBytes, 0x3c);
  std::vector<Bytef> backBuffer(frameBytes);
  std::vector<Bytef> window(frameBytes);
  // Each image inflated into memory of its own, new for the switch and kept until the game leaves the
  // node: one buffer reused for them all would stay in the cache, where a switch writes and later frees
  // memory it has not touched for a while.
  std::vector<std::unique_ptr<Bytef[]>> images(work.inflations.size());
  std::string bytes;
  size_t total = 0;
  for (auto _ : state) {
    // The switch back to the node left is not timed, as in the game's own run: there this round's new
    // images are let go and the last node's made again.
    state.PauseTiming();
    for (std::unique_ptr<Bytef[]>& image : images) image.reset();
    std::vector<std::unique_ptr<Bytef[]>> held = WrittenBlocks(recorded.held);
    state.ResumeTiming();
    held.clear();
    for (const FileRead& file : work.reads) {
      const int fd = open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        state.SkipWithError(("cannot open " + file.path).c_str());
        return;
      }
      bytes.resize(file.bytes);
      size_t got = 0;
      while (got < file.bytes) {
        const ssize_t n = read(fd, bytes.data() + got, file.bytes - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      close(fd);
      total += got;
    }
    for (size_t i = 0; i < work.inflations.size(); ++i) {
      const Inflation& inflation = work.inflations[i];
      images[i].reset(new Bytef[std::max<size_t>(inflation.size, 1)]);
      uLongf size = static_cast<uLongf>(inflation.size);
      if (uncompress(images[i].get(), &size, reinterpret_cast<const Bytef*>(inflation.compressed.data()),
                     static_cast<uLong>(inflation.compressed.size())) != Z_OK) {
        state.SkipWithError("inflate failed");
        return;
      }
    }
    std::memcpy(backBuffer.data(), background.data(), frameBytes);
    std::memcpy(window.data(), backBuffer.data(), frameBytes);
    benchmark::ClobberMemory();
  }
  size_t held = 0;
  for (const size_t size : recorded.held) held += size;
  state.SetLabel(std::to_string(work.reads.size()) + " opens, " + std::to_string(work.inflations.size()) +
                 " images, " + std::to_string(recorded.held.size()) + " let go");
  state.counters["ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["read_MB"] =
      static_cast<double>(total) / 1e6 / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["inflated_MB"] = static_cast<double>(inflated) / 1e6;
  state.counters["let_go_MB"] = static_cast<double>(held) / 1e6;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

}  // namespace

// Prints, beside the ratios, the slowest switch's time against the goal, from each switch's own run.
class SwitchReporter : public bench::RatioReporter {
public:
  using bench::RatioReporter::RatioReporter;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.run_type != Run::RT_Iteration || name.rfind("NodeSwitch_", 0) != 0) continue;
      const double milliseconds =
          run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (milliseconds > m_slowest) {
        m_slowest = milliseconds;
        m_slowestName = name;
      }
    }
    bench::RatioReporter::ReportRuns(runs);
  }

  void Finalize() override {
    bench::RatioReporter::Finalize();
    if (!m_slowestName.empty())
      std::printf("slowest switch, %s: %.1f ms (goal %.0f ms or less)\n", m_slowestName.c_str(), m_slowest,
                  kGoalMilliseconds);
  }

private:
  double m_slowest = 0;
  std::string m_slowestName;
};

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Each switch beside its reference, both in milliseconds; the ratio is the switch's speed over its
  // bare work's (below 1: the switch takes longer). The ratios carry no goal: besides the work the
  // reference does, a switch reads its text data, makes its objects, their sprites and animations and
  // its sounds, work with no bare counterpart, which is most of a small node's switch and little of a
  // large one's; they show where a switch's time goes. The goal is the time itself.
  std::vector<std::string> names;
  for (const Target& target : kTargets) {
    names.push_back(std::string("NodeSwitch_") + target.name);
    names.push_back(std::string("SwitchWorkBare_") + target.name);
    benchmark::RegisterBenchmark(names[names.size() - 2].c_str(), NodeSwitch, target)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(names.back().c_str(), SwitchWorkBare, target)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  std::vector<bench::Ratio> ratios;
  for (size_t i = 0; i < names.size(); i += 2) ratios.push_back({names[i].c_str(), names[i + 1].c_str(), 0});
  SwitchReporter reporter("items_per_second", ratios);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  gGame.reset();
  benchmark::Shutdown();
  return 0;
}
