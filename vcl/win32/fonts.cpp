// The fonts the controls are drawn in, made once each and kept, and the
// width of a caption in one of them.

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "vcl/font_policy.h"
#include "vcl/win32/text.h"
#include "vcl/win32/win32.h"

namespace vcl::win32 {
namespace {

peer::Font defaultFont;

}  // namespace

void SetDefaultFont(const peer::Font& font) {
  defaultFont = font;
}

const peer::Font& DefaultFont() {
  return defaultFont;
}

// The font cache: a handful of fonts, made once each and kept for the run.
HFONT FontFor(const peer::Font& font, UINT dpi) {
  static std::map<std::tuple<std::string, int, bool, UINT>, HFONT> fonts;
  const std::string name = font.name.empty() ? DefaultFont().name : font.name;
  const auto key = std::make_tuple(name, font.height, font.bold, dpi);
  auto [it, inserted] = fonts.try_emplace(key, nullptr);
  if (inserted) {
    LOGFONTW log{};
    log.lfHeight = Scale(font.height, dpi);
    log.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    log.lfCharSet = ANSI_CHARSET;
    log.lfOutPrecision = OUT_DEFAULT_PRECIS;
    log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    log.lfQuality = DEFAULT_QUALITY;
    log.lfPitchAndFamily =
        // Asked for as fixed-pitch, so that on a system without the face
        // the substitute is fixed-pitch too and the columns still line up.
        FacePolicyOf(name) != nullptr && FacePolicyOf(name)->fixedPitch
            ? FIXED_PITCH | FF_MODERN
            : DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring face = Wide(name);
    face.copy(log.lfFaceName, LF_FACESIZE - 1);
    it->second = CreateFontIndirectW(&log);
  }
  return it->second;
}

int CaptionWidth(HWND hwnd, HFONT font) {
  const std::wstring caption = WindowText(hwnd);
  if (caption.empty()) {
    return 0;
  }
  const HDC dc = GetDC(hwnd);
  const HGDIOBJ before = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, caption.data(), int(caption.size()), &size);
  SelectObject(dc, before);
  ReleaseDC(hwnd, dc);
  return int(size.cx);
}

}  // namespace vcl::win32
