// The layer rules over the real source tree, and the checker itself on
// planted includes, so a checker that stopped seeing faults would fail here.
#include "IncludeChecker.h"

#include <gtest/gtest.h>

#include <functional>

namespace heist::test {
namespace {

// Runs the include checker over the real source tree and over invented text, so that a clean tree
// counts only while the checker still catches known faults. The tree scan reads files under the
// source root, while the other checks hand a path and a piece of text straight to the text check
// and compare the violations that come back. A last check leaves files alone and searches the
// table of allowed edges for cycles and for names that are not layers. The tests share no state of
// their own and can run in any order.
TEST(IncludeCheckTest, TheSourceTreeKeepsItsLayers) {
  int files = 0;
  auto violations = IncludeChecker::CheckTree(HEIST_SOURCE_ROOT, &files);
  // Guards against an empty pass: a scan that read almost nothing would also return no violations.
  // The count covers .h and .cpp files under all four top folders, and exactly 150 still fails.
  EXPECT_GT(files, 150) << "the checker read too few files under " << HEIST_SOURCE_ROOT;
  // ADD_FAILURE does not stop the test, so one run lists every forbidden include in the tree.
  for (const auto& v : violations) ADD_FAILURE() << v.ToString();
}

// Each row becomes a tiny file with one include, so it must yield either no violation or exactly
// one. Nothing is opened on disk: the path serves to pick the layer, to resolve relative includes
// and to match the few rules that name a single file.
TEST(IncludeCheckTest, PlantedIncludesAreCaughtOrPassed) {
  struct Case {
    const char* file;
    // Carries its own quotes or angle brackets, because they affect how the target is resolved and
    // are part of the reported text.
    const char* include;
    const char* fault;  // part of the rule broken; nullptr when allowed
  };
  // As an example, "../ui/Canvas.h" in engine/render/Renderer.h resolves to engine/ui/Canvas.h,
  // and engine/render has no edge to engine/ui, so the row expects a fault. "../Mesh.h" in
  // engine/render/gl/GlDevice.cpp lands in engine/render/Mesh.h, which is the same layer because
  // gl has no layer of its own, so it passes.
  const Case cases[] = {
      // engine/core: the standard library, glm, fmt and JSON only.
      {"engine/core/Engine.cpp", "<vector>", nullptr},
      {"engine/core/Engine.cpp", "<stdint.h>", nullptr},
      {"engine/core/Engine.cpp", "<glm/vec3.hpp>", nullptr},
      {"engine/core/Engine.cpp", "<fmt/format.h>", nullptr},
      {"engine/core/Engine.cpp", "<nlohmann/json.hpp>", nullptr},
      {"engine/core/Engine.cpp", "\"engine/core/Log.h\"", nullptr},
      {"engine/core/Engine.cpp", "<SDL2/SDL.h>", "engine/core uses only"},
      {"engine/core/Engine.cpp", "<unistd.h>", "engine/core uses only"},
      {"engine/core/Engine.cpp", "<CLI/CLI.hpp>", "engine/core uses only"},
      {"engine/core/Engine.cpp", "\"engine/render/Renderer.h\"", "engine/core may not include engine/render"},
      // The engine never reaches up into the game or the SDK stand-ins.
      {"engine/anim/Animator.cpp", "\"game/app/GlobalObject.h\"", "engine code must not include game"},
      {"engine/net/WebClient.cpp", "\"sdk/ads/Ads.h\"", "engine code must not include sdk"},
      // Between engine folders only the edges their libraries link.
      {"engine/ui/Image.cpp", "\"engine/render/Renderer.h\"", nullptr},
      {"engine/render/Renderer.h", "\"engine/ui/Canvas.h\"", "engine/render may not include engine/ui"},
      {"engine/assets/TextureAsset.h", "\"engine/render/Mesh.h\"", "engine/assets may not include engine/render"},
      {"engine/render/gl/GlDevice.cpp", "\"engine/render/Mesh.h\"", nullptr},
      {"engine/audio/null/NullAudioBackend.h", "\"engine/audio/sdl_mixer/SdlMixerBackend.h\"",
       "engine/audio may not include engine/audio/sdl_mixer"},
      {"engine/platform/headless/HeadlessDriver.cpp", "\"engine/platform/sdl/GlWindow.h\"",
       "engine/platform/headless may not include engine/platform/sdl"},
      // Platform libraries only in the backends that link them.
      {"engine/render/gl/GlDevice.cpp", "<epoxy/gl.h>", nullptr},
      {"engine/render/TextRasterizer.cpp", "<fontconfig/fontconfig.h>", nullptr},
      {"engine/net/WebClient.cpp", "<curl/curl.h>", nullptr},
      {"engine/audio/sdl_mixer/SdlMixerBackend.cpp", "<SDL_mixer.h>", nullptr},
      {"engine/platform/headless/HeadlessDriver.cpp", "<SDL2/SDL.h>", "engine/platform/headless does not link SDL"},
      {"engine/audio/AudioClip.cpp", "<SDL.h>", "engine/audio does not link SDL"},
      {"engine/assets/BuiltinAssetKinds.cpp", "<SDL2/SDL_image.h>", "engine/assets does not link SDL"},
      {"engine/ui/Text.cpp", "<epoxy/gl.h>", "engine/ui does not link GL"},
      {"engine/net/WebClient.cpp", "<SDL.h>", "engine/net does not link SDL"},
      {"engine/render/Renderer.cpp", "<curl/curl.h>", "engine/render does not link curl"},
      {"engine/platform/sdl/GlWindow.cpp", "<unistd.h>", nullptr},
      // The game reaches the platform only through the engine.
      {"game/map/MapWall.cpp", "<SDL.h>", "game code reaches SDL"},
      {"game/map/MapWall.cpp", "<epoxy/gl.h>", "game code reaches GL"},
      {"game/map/MapWall.cpp", "<curl/curl.h>", "game code reaches curl"},
      {"game/map/MapWall.cpp", "<sys/stat.h>", "game code reaches POSIX"},
      {"game/map/MapWall.cpp", "<unistd.h>", "game code reaches POSIX"},
      {"game/map/MapWall.cpp", "<pthread.h>", "game code reaches POSIX"},
      {"game/app/DataAccessUtil.cpp", "<fcntl.h>", "game code reaches POSIX"},
      {"game/app/DataAccessUtil.cpp", "<SDL.h>", "game code reaches SDL"},
      // The file service's fsync is core's one named POSIX include.
      {"engine/core/FileService.cpp", "<unistd.h>", nullptr},
      {"engine/core/FileService.cpp", "<fcntl.h>", nullptr},
      {"engine/core/Log.cpp", "<unistd.h>", "engine/core uses only"},
      {"game/map/MapWall.cpp", "<glm/vec3.hpp>", nullptr},
      {"game/map/MapWall.cpp", "\"engine/render/MeshRenderer.h\"", nullptr},
      {"game/main.cpp", "\"engine/platform/sdl/WindowDriver.h\"", nullptr},
      {"game/app/GlobalObject.cpp", "\"engine/platform/sdl/WindowDriver.h\"", "only game/main.cpp"},
      // The collision and the probes stand below the rest of the game.
      {"game/map/MapController.cpp", "\"game/collision/WallCollision.h\"", nullptr},
      {"game/collision/WallCollision.cpp", "\"game/perf/PerfChecker.h\"", nullptr},
      {"game/collision/WallCollision.cpp", "\"game/app/GameStageConfig.h\"", "game/collision may not include game"},
      {"game/perf/PerfChecker.cpp", "\"game/collision/LineParam.h\"", "game/perf may not include game/collision"},
      {"sdk/ads/Ads.cpp", "\"engine/render/Renderer.h\"", "sdk may not include engine/render"},
      {"sdk/ads/Ads.cpp", "\"engine/ui/Canvas.h\"", nullptr},
      {"sdk/ads/Ads.cpp", "\"engine/audio/AudioSource.h\"", "sdk may not include engine/audio"},
      {"sdk/ads/Ads.cpp", "\"game/admobwrapper/UIAdIF.h\"", "sdk may not include game"},
      {"tools/bannergen/BannerGen.cpp", "\"game/app/StageInfo.h\"", "tools may not include game"},
      {"tools/stagecheck/StageCheck.cpp", "\"game/app/StageInfo.h\"", nullptr},
      {"tools/stagecheck/StageCheck.cpp", "\"engine/platform/sdl/WindowDriver.h\"",
       "tools/stagecheck may not include engine/platform/sdl"},
      // Brackets and relative paths do not hide an edge.
      {"game/map/MapWall.cpp", "\"SDL.h\"", "game code reaches SDL"},
      {"game/map/MapWall.cpp", "\"unistd.h\"", "game code reaches POSIX"},
      {"engine/core/Engine.cpp", "\"epoxy/gl.h\"", "engine/core uses only"},
      {"engine/anim/Animator.cpp", "<game/app/GlobalObject.h>", "engine code must not include game"},
      {"engine/anim/Animator.cpp", "\"../../game/app/GlobalObject.h\"", "engine code must not include game"},
      {"engine/render/Renderer.h", "\"../ui/Canvas.h\"", "engine/render may not include engine/ui"},
      {"engine/ui/Image.cpp", "\"../render/Renderer.h\"", nullptr},
      {"engine/render/gl/GlDevice.cpp", "\"../Mesh.h\"", nullptr},
      {"engine/render/Renderer.cpp", "\"Mesh.h\"", nullptr},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("// a file\n\n#include ") + c.include + "\n";
    auto found = IncludeChecker::CheckText(c.file, text);
    // All rows share the assertions below, so the trace is what tells which row failed. It lasts
    // until the end of this pass of the loop.
    SCOPED_TRACE(std::string(c.file) + " " + c.include);
    if (!c.fault) {
      // The streamed message is evaluated only when the expectation fails, so front() is never
      // called on an empty vector.
      EXPECT_TRUE(found.empty()) << found.front().ToString();
      continue;
    }
    // Must be an ASSERT, since found[0] is read next and would be out of range on an empty result.
    // A failure here ends the test, leaving the later rows unchecked.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file, c.file);
    EXPECT_EQ(found[0].line, 3);
    // The include is reported as written, not as resolved: the row with "../ui/Canvas.h" keeps
    // that spelling even though its rule names engine/ui.
    EXPECT_EQ(found[0].include, c.include);
    EXPECT_NE(found[0].rule.find(c.fault), std::string::npos) << found[0].rule;
  }
}

// Five lines give two violations, in line order. <vector> is standard and engine/core/Log.h is in
// the file's own layer, so both pass, and the commented-out SDL include must not be parsed or the
// count would be three.
TEST(IncludeCheckTest, ReadsEveryIncludeSpellingAndNamesItsLine) {
  const char* text =
      "#include <vector>\n"
      "  #  include \"engine/ui/Text.h\"\n"
      "#include<epoxy/gl.h>\n"
      "// #include <SDL.h> is a comment, not an include\n"
      "#include \"engine/core/Log.h\"  // trailing comment\n";
  auto found = IncludeChecker::CheckText("engine/core/X.cpp", text);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].line, 2);
  // The text is rebuilt from the target and its delimiters, so the odd spacing around the # and
  // the keyword is gone.
  EXPECT_EQ(found[0].include, "\"engine/ui/Text.h\"");
  EXPECT_EQ(found[1].line, 3);
  EXPECT_EQ(found[1].ToString(), "engine/core/X.cpp:3: #include <epoxy/gl.h>: "
                                 "engine/core uses only the standard library, glm, fmt and nlohmann-json");
}

// Covers both ends of an edge: first the including file lies in an unknown engine folder, then the
// included one does.
TEST(IncludeCheckTest, AnEngineFolderWithNoLayerIsReported) {
  // The text is never read here. The missing layer yields one violation for the whole file, so
  // even a permitted <vector> does not help.
  auto found = IncludeChecker::CheckText("engine/files/FileService.cpp", "#include <vector>\n");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].rule, "an engine folder with no layer");
  // Here the including file has a layer and the target has none. Other targets without a layer are
  // let through, so the engine/ prefix is what makes this one a fault.
  found = IncludeChecker::CheckText("engine/render/Mesh.cpp", "#include \"engine/files/FileService.h\"\n");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].rule, "an engine folder with no layer");
}

// Looks for cycles of any length, not just pairs: from each layer it follows the allowed edges and
// fails if they lead back to the start.
TEST(IncludeCheckTest, NoTwoLayersMayIncludeEachOther) {
  const auto& edges = IncludeChecker::AllowedEdges();
  // Depth-first search for a path back to the start from each layer.
  std::function<bool(const std::string&, const std::string&, std::set<std::string>&)> reaches =
      [&](const std::string& from, const std::string& goal, std::set<std::string>& seen) {
        auto it = edges.find(from);
        // A name without a row is a dead end for the search; the last expectation of this test
        // reports it.
        if (it == edges.end()) return false;
        for (const std::string& next : it->second) {
          if (next == goal) return true;
          // insert().second is false for a layer already visited, which stops endless recursion on
          // a cycle that misses the goal. From game/collision, engine/core is marked first, so
          // engine/physics and game/perf find it seen, and the search ends with false.
          if (seen.insert(next).second && reaches(next, goal, seen)) return true;
        }
        return false;
      };
  for (const auto& [layer, allowed] : edges) {
    // Fresh for each start: marks left by an earlier layer would cut off paths that this search
    // still has to follow.
    std::set<std::string> seen;
    EXPECT_FALSE(reaches(layer, layer, seen)) << layer << " can reach itself through the allowed edges";
    // A misspelled layer in a row would otherwise go unnoticed, and could hide a cycle because the
    // search stops there.
    for (const std::string& to : allowed) EXPECT_TRUE(edges.count(to)) << layer << " -> unknown layer " << to;
  }
}

}  // namespace
}  // namespace heist::test
