/*
 * Checks how a display's OpenGL is judged by its renderer string and how a software finding is
 * kept between runs. Remember stores the video driver, the time and the renderer string in a text
 * file, and Remembered gives the string back only while that record is well formed, recent and for
 * the same driver. Time is passed in as plain seconds, so the tests step over the limits without
 * waiting.
 */
#include "platform/app/renderer_picker.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/capture_log_sink.h"
#include "support/engine_globals_guard.h"
#include "support/scratch_directory.h"

namespace {

// The records written by hand further down carry this same number as text, so where they have a
// valid time their age is zero and cannot be the reason they are refused.
constexpr std::int64_t kNow = 1'800'000'000;
constexpr const char* kLlvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";

TEST(RendererPicker, ToldApartByTheDriversRendererString) {
  struct Case {
    const char* renderer;
    bool software;
  };
  const Case cases[] = {
      {kLlvmpipe, true},
      {"softpipe", true},
      {"Mesa X11 swrast", true},
      {"Apple Software Renderer", true},
      {"Software Rasterizer", true},
      {"Google SwiftShader", true},
      {"GDI Generic", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},  // names LLVM, but a chip
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(RendererPicker::IsSoftwareRasteriser(c.renderer), c.software) << c.renderer;
}

TEST(RendererPicker, ParsesTheFlagsWords) {
  EXPECT_EQ(RendererPicker::Parse("auto"), RendererKind::Auto);
  EXPECT_EQ(RendererPicker::Parse("gpu"), RendererKind::Gpu);
  EXPECT_EQ(RendererPicker::Parse("software"), RendererKind::Software);
  // Case matters, and an unknown word gives nothing instead of falling back to Auto.
  EXPECT_EQ(RendererPicker::Parse("GPU"), std::nullopt);
  EXPECT_EQ(RendererPicker::Parse(""), std::nullopt);
}

// A finding holds for its own video driver for a week, then the display is checked again.
TEST(RendererPicker, RemembersASoftwareRasteriserForAWeek) {
  ScratchDirectory scratch;
  const RendererPicker picker(RendererKind::Auto, scratch.path() + "/cache/opengl.txt");
  EXPECT_EQ(picker.Remembered("x11", kNow), std::nullopt);  // nothing found yet
  picker.Remember("x11", kNow, kLlvmpipe);
  EXPECT_EQ(picker.Remembered("x11", kNow + 60), kLlvmpipe);
  // A record holds for ages from 0 up to, but not including, kRecheckSeconds, so this is the last
  // second it is good for.
  EXPECT_EQ(picker.Remembered("x11", kNow + RendererPicker::kRecheckSeconds - 1), kLlvmpipe);
  EXPECT_EQ(picker.Remembered("x11", kNow + RendererPicker::kRecheckSeconds), std::nullopt);
  EXPECT_EQ(picker.Remembered("x11", kNow - 60), std::nullopt);  // the clock went back
  EXPECT_EQ(picker.Remembered("wayland", kNow + 60), std::nullopt);
  EXPECT_EQ(RendererPicker(RendererKind::Auto, "").Remembered("x11", kNow), std::nullopt);
}

TEST(RendererPicker, ARecordThatCannotBeReadIsToldAndCheckedAgain) {
  ScratchDirectory scratch;
  // The last entry does end in a software rasteriser's name; it is the 600 characters in front
  // that make it unacceptable.
  const std::string bad[] = {
      "x11\n",
      "x11\tsoon\tllvmpipe\n",
      "x11\t1800000000\tllvmpipe",                   // cut short
      "x11\t1800000000\tNVIDIA GeForce GTX 1060\n",  // not a software rasteriser
      "x11\t1800000000\t" + std::string(600, 'x') + "llvmpipe\n",
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text.substr(0, 40));
    // A new sink for each record, so that a line logged for an earlier one cannot satisfy the
    // check below.
    auto capture = std::make_shared<CaptureLogSink>();
    EngineGlobalsGuard globals;
    globals.CaptureLog(capture);
    const RendererPicker picker(RendererKind::Auto, scratch.Write("opengl.txt", text));
    EXPECT_EQ(picker.Remembered("x11", kNow), std::nullopt);
    EXPECT_TRUE(capture->Contains("opengl.txt: line 1: not a record of the display's OpenGL"));
  }
}

TEST(RendererPicker, ARendererStringCannotBreakTheRecord) {
  ScratchDirectory scratch;
  const RendererPicker picker(RendererKind::Auto, scratch.path() + "/opengl.txt");
  // A tab parts the fields and a newline ends the record, so both have to become spaces for the
  // string to be read back as one field.
  picker.Remember("x11", kNow, "llvmpipe\tsecond\nline");
  EXPECT_EQ(picker.Remembered("x11", kNow), "llvmpipe second line");
}

}  // namespace
