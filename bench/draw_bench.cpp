// Frame cost of drawing in software on a hidden 720 x 1280 window: a board of 78 tile sprites
// of 96 px and a line of text, steady (as the game runs, where a frame that shows nothing new
// is not painted again, and painted every frame); the same board popping in with a scale
// tween; and a score text that changes every frame. Then the game's own screens on the 450 x
// 800 window: the start panel, steady, painted every frame, and painted whole (every command,
// no composed backdrop, as a headless screenshot's one frame is), and a level in play, as it
// runs (painted only where a frame changed) and painted whole. Target (release build): a painted frame of the start
// panel or of a level within 1.5 ms, and no allocation per drawn frame (SDL's included: the software renderer's scratch
// surfaces were what a frame allocated).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/app/application.h"
#include "platform/render/sprite.h"
#include "platform/scene/engine.h"
#include "platform/scene/engine_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/renderer.h"
#include "platform/ui/text.h"
#include "support/allocation_counter.h"
#include "support/played_game.h"

namespace {
// Tile pictures of about the complexity of the game's: a badge, a star of n points, a face.
std::shared_ptr<Sprite> TilePicture(int n) {
  static const char* fills[] = {"#e63946", "#f4a261", "#2a9d8f", "#457b9d", "#8338ec", "#ffbe0b"};
  std::string star;
  // Pictures get 4 to 8 points: n = 3 gives 7. The path has two vertices per point, so the loop
  // below runs 14 times for that star.
  int points = 4 + n % 5;
  for (int i = 0; i < 2 * points; ++i) {
    // Even vertices lie on radius 28 and odd ones on radius 14, half a point apart in angle.
    // Starting at angle 0 with sine for x and minus cosine for y puts the first vertex straight up
    // at (36, 8), since SVG's y axis points down.
    float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(points), r = i % 2 ? 14 : 28;
    star += (i ? " L" : "M") + std::to_string(36 + r * std::sin(a)) + " " + std::to_string(36 - r * std::cos(a));
  }
  // The star's fill is three places on from the badge's among six, so the two never match.
  // Pictures n and n + 6 share both colours but differ in their number of points, which keeps the
  // twelve used by the board distinct.
  std::string svg = std::string("<svg xmlns='http://www.w3.org/2000/svg' width='72' height='72' viewBox='0 0 72 72'>") +
                    "<rect x='2' y='2' width='68' height='68' rx='14' fill='" + fills[n % 6] + "'/>" +
                    "<circle cx='36' cy='36' r='30' fill='#ffffff' fill-opacity='0.25'/>" + "<path d='" + star +
                    " Z' fill='" + fills[(n + 3) % 6] + "' stroke='#1d3557' stroke-width='2'/>" +
                    "<circle cx='28' cy='32' r='3' fill='#1d3557'/><circle cx='44' cy='32' r='3' fill='#1d3557'/>" +
                    "<path d='M26 44 Q36 52 46 44' stroke='#1d3557' stroke-width='3' fill='none'/></svg>";
  return Sprite::FromBytes({svg.begin(), svg.end()}, Sprite::Format::Svg, "tile" + std::to_string(n));
}

// The tile and label pointers refer to objects created in the engine of app, so they are good no
// longer than app itself.
struct Board {
  std::unique_ptr<Application> app;
  std::vector<SceneObject*> tiles;
  Text* label = nullptr;

  Board() {
    AppOptions options;
    options.headless = true;
    options.windowWidth = 720;
    options.windowHeight = 1280;
    options.fixedDeltaTime = 1.f / 60;
    app = std::make_unique<Application>(options);
    if (!app->Open()) std::abort();
    Engine& engine = app->engine();
    SceneObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    std::vector<std::shared_ptr<Sprite>> pictures;
    for (int i = 0; i < 12; ++i) pictures.push_back(TilePicture(i));
    for (int i = 0; i < 78; ++i) {
      SceneObject* tile = engine.CreateObject("tile", canvas);
      // Seven columns at a pitch of 100, from x = -300 to 300. Tile 77 is alone in the twelfth
      // row, at (-300, 540). Tiles of 96 leave gaps of 4.
      tile->transform.anchoredPosition = {-300.f + static_cast<float>((i % 7) * 100),
                                          -560.f + static_cast<float>((i / 7) * 100)};
      tile->transform.sizeDelta = {96, 96};
      // 5 and 12 have no common factor, so any twelve tiles in a row show all twelve pictures: 0,
      // 5, 10, 3 and so on. Tiles with the same picture share one Sprite object.
      tile->AddComponent<Image>()->sprite = pictures[(i * 5) % 12];
      tiles.push_back(tile);
    }
    SceneObject* text = engine.CreateObject("score", canvas);
    text->transform.anchoredPosition = {0, 580};
    text->transform.sizeDelta = {600, 60};
    label = text->AddComponent<Text>();
    label->text = "Score 12345   Level 7";
    label->fontSize = 40;
    label->alignment = Text::Alignment::MiddleCenter;
  }
  void Frame() {
    app->Step(1.f / 60);
    app->Present();
  }
  Renderer& renderer() { return app->engine().service<Renderer>(); }
};

// Allocations per drawn frame, of them SDL's, the meshes in the frame and how many went to the
// triangle rasteriser, and the frames painted.
void Report(benchmark::State& state, Renderer& renderer, long allocationsBefore, long sdlBefore, int paintedBefore) {
  double frames = double(state.iterations());
  state.counters["allocs/frame"] = double(AllocationCount() - allocationsBefore) / frames;
  state.counters["sdl allocs/frame"] = double(SdlAllocationCount() - sdlBefore) / frames;
  state.counters["meshes"] = renderer.stats().meshesDrawn;
  state.counters["triangles"] = renderer.stats().geometryDraws;
  state.counters["painted"] = double(renderer.stats().framesDrawn - paintedBefore) / frames;
}

void Report(benchmark::State& state, Board& board, long allocationsBefore, long sdlBefore, int rastersBefore) {
  Report(state, board.renderer(), allocationsBefore, sdlBefore, 0);
  state.counters["rasters"] = board.renderer().stats().spriteRasters - rastersBefore;
}

void SteadyBoard(benchmark::State& state, bool skipsUnchanged) {
  Board board;
  board.renderer().skipsUnchangedFrames = skipsUnchanged;
  // Past the frames after which the steady tiles are composed into a backdrop.
  for (int i = 0; i < 40; ++i) board.Frame();
  long before = AllocationCount(), sdlBefore = SdlAllocationCount();
  int rasters = board.renderer().stats().spriteRasters;
  int painted = board.renderer().stats().framesDrawn;
  for (auto _ : state) board.Frame();
  Report(state, board, before, sdlBefore, rasters);
  state.counters["painted"] = double(board.renderer().stats().framesDrawn - painted) / double(state.iterations());
}

void BM_SteadyBoard(benchmark::State& state) { SteadyBoard(state, true); }
BENCHMARK(BM_SteadyBoard)->Unit(benchmark::kMillisecond);

void BM_SteadyBoardPaintedEveryFrame(benchmark::State& state) { SteadyBoard(state, false); }
BENCHMARK(BM_SteadyBoardPaintedEveryFrame)->Unit(benchmark::kMillisecond);

// Every tile grows from nothing to full size over 18 frames, then holds for 6.
void BM_BoardPoppingIn(benchmark::State& state) {
  Board board;
  long before = AllocationCount(), sdlBefore = SdlAllocationCount();
  int rasters = board.renderer().stats().spriteRasters;
  int frame = 0;
  for (auto _ : state) {
    float t = std::min(1.f, static_cast<float>(frame % 24) / 18.f);
    float s = 1 - (1 - t) * (1 - t);
    for (SceneObject* tile : board.tiles) tile->transform.localScale = {s, s, 1};
    board.Frame();
    ++frame;
  }
  Report(state, board, before, sdlBefore, rasters);
  state.counters["rasters/pop"] = double(board.renderer().stats().spriteRasters - rasters) / std::max(1, frame / 24);
}
BENCHMARK(BM_BoardPoppingIn)->Unit(benchmark::kMillisecond)->Iterations(240);

// The score is written into the label's own text, as a label that changes keeps its memory:
// what is counted is the drawing's, not the bench's formatting.
void BM_ScoreChangingEveryFrame(benchmark::State& state) {
  Board board;
  auto show = [&](int score) {
    std::string& text = board.label->text;
    text.assign("Score ");
    text += std::to_string(score);
    text += "   Level 7";
  };
  // Every digit has been shown once, so its glyph is in the atlas, and a score as long as any
  // the run will show, so the label holds as many glyphs; and the steady tiles are composed into
  // a backdrop.
  for (int i = 0; i < 40; ++i) {
    show(i == 0 ? 99999 : i % 10);
    board.Frame();
  }
  long before = AllocationCount(), sdlBefore = SdlAllocationCount();
  int rasters = board.renderer().stats().spriteRasters;
  int score = 10;
  for (auto _ : state) {
    show(score++);
    board.Frame();
  }
  Report(state, board, before, sdlBefore, rasters);
}
BENCHMARK(BM_ScoreChangingEveryFrame)->Unit(benchmark::kMillisecond);

// Counts the allocations made while frames are drawn. Made after every other service, it sees
// the layout stage end after theirs and the draw stage end after the renderer's.
class DrawAllocations : public EngineService {
 public:
  explicit DrawAllocations(Engine&) {}
  void RunStage(FrameStage stage) override {
    if (stage == FrameStage::Layout) start_ = AllocationCount();
    if (stage == FrameStage::Draw) counted += AllocationCount() - start_;
  }
  long counted = 0;

 private:
  long start_ = 0;
};

// Besides every allocation of the frame (the automatic player's, and those of what happens in
// the level: a set cleared, stars flying off), the ones made drawing and presenting it.
void Measure(benchmark::State& state, PlayedGame& game) {
  Renderer& renderer = game.app->engine().service<Renderer>();
  DrawAllocations& drawing = game.app->engine().service<DrawAllocations>();
  long before = AllocationCount(), sdlBefore = SdlAllocationCount(), drawBefore = drawing.counted, presenting = 0;
  int painted = renderer.stats().framesDrawn, rasters = renderer.stats().spriteRasters;
  int inPart = renderer.stats().framesPaintedInPart;
  for (auto _ : state) {
    game.app->Step(PlayedGame::kStep);
    long present = AllocationCount();
    game.app->Present();
    presenting += AllocationCount() - present;
  }
  Report(state, renderer, before, sdlBefore, painted);
  // Of the frames painted, the share painted only where they changed.
  state.counters["in part"] = double(renderer.stats().framesPaintedInPart - inPart) /
                              std::max(1.0, double(renderer.stats().framesDrawn - painted));
  state.counters["draw allocs/frame"] =
      double(drawing.counted - drawBefore + presenting) / static_cast<double>(state.iterations());
  // New rows of tiles, and tiles popping in, have their pictures rasterised as they come.
  state.counters["rasters/frame"] =
      double(renderer.stats().spriteRasters - rasters) / static_cast<double>(state.iterations());
}

struct Painting {
  bool skipsUnchanged = true;
  bool composesBackdrops = true;
  bool repaintsOnlyChanges = true;
};

void Configure(PlayedGame& game, Painting painting) {
  Renderer& renderer = game.app->engine().service<Renderer>();
  renderer.skipsUnchangedFrames = painting.skipsUnchanged;
  renderer.composesBackdrops = painting.composesBackdrops;
  renderer.repaintsOnlyChanges = painting.repaintsOnlyChanges;
}

void StartPanel(benchmark::State& state, Painting painting) {
  PlayedGame game({.player = false});
  Configure(game, painting);
  for (int i = 0; i < 120; ++i) game.Frame();  // the panel's opening tweens run out
  Measure(state, game);
}

void BM_StartPanel(benchmark::State& state) { StartPanel(state, {}); }
BENCHMARK(BM_StartPanel)->Unit(benchmark::kMillisecond);

void BM_StartPanelPaintedEveryFrame(benchmark::State& state) { StartPanel(state, {.skipsUnchanged = false}); }
BENCHMARK(BM_StartPanelPaintedEveryFrame)->Unit(benchmark::kMillisecond);

// Every command painted afresh every frame, as the one frame of a headless screenshot is.
void BM_StartPanelPaintedWhole(benchmark::State& state) {
  StartPanel(state, {.skipsUnchanged = false, .composesBackdrops = false, .repaintsOnlyChanges = false});
}
BENCHMARK(BM_StartPanelPaintedWhole)->Unit(benchmark::kMillisecond);

// The automatic player in a level: the board rises, tiles are tapped and cleared.
void LevelInPlay(benchmark::State& state, Painting painting) {
  PlayedGame game({});
  Configure(game, painting);
  if (!game.PlayUntilALevel()) state.SkipWithError("no level came up");
  Measure(state, game);
}

void BM_LevelInPlay(benchmark::State& state) { LevelInPlay(state, {}); }
BENCHMARK(BM_LevelInPlay)->Unit(benchmark::kMillisecond)->Iterations(1200);

void BM_LevelInPlayPaintedWhole(benchmark::State& state) {
  LevelInPlay(state, {.composesBackdrops = false, .repaintsOnlyChanges = false});
}
BENCHMARK(BM_LevelInPlayPaintedWhole)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
