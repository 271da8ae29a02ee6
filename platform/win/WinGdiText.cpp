// Text: glyphs placed by the metric model, text output, measures and DrawText.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

#include "HostText.h"
#include "WinGdiImpl.h"

namespace vplat {
namespace gdi {

// The selected font's LOGFONT, or the stock system font's when the selected object cannot be
// found.
const LOGFONTW& FontOf(const Dc& d) {
    Object* f = Obj(d.st.font);
    return f ? f->font : Obj(T().stock[SYSTEM_FONT])->font;
}

// Draws a text's glyphs at the font's own advances, narrowed or widened as
// one so that the text spans exactly the width the metric model gives it:
// letters stand as evenly as the font sets them, and every measure, fit and
// alignment of the model holds. The underline of a character runs under its
// glyph.
void Glyphs(Dc& d, int x, int y, const std::wstring& text, int underline) {
    const LOGFONTW& lf = FontOf(d);
    TEXTMETRICW tm = TextMetrics::Metrics(lf);
    SIZE ext = TextMetrics::Extent(text, lf);
    bool bold = lf.lfWeight >= FW_SEMIBOLD;
    Prepare(d);
    // The opaque background covers the model's extent, not the glyph ink, so it matches the
    // measured width.
    if (d.st.bkMode == OPAQUE) {
        Colour(d.cr, d.st.bk);
        cairo_rectangle(d.cr, SX(d, x), SY(d, y), ext.cx, ext.cy);
        cairo_fill(d.cr);
    }
    Colour(d.cr, d.st.text);
    cairo_select_font_face(d.cr, "DejaVu Sans", lf.lfItalic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // The glyph size is 0.85 of the em the model takes from lfHeight; the horizontal scale below
    // absorbs any difference in width.
    cairo_set_font_size(d.cr, TextMetrics::EmOf(lf.lfHeight) * 0.85);
    cairo_set_antialias(d.cr, CAIRO_ANTIALIAS_GRAY);
    // Each character's place at the font's advances; line breaks take none.
    std::vector<double> at(text.size() + 1, 0.0);
    std::string utf8;
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        double advance = 0;
        if (c != L'\r' && c != L'\n') {
            // Tabs are measured and drawn as spaces; a line break adds neither a glyph nor an
            // advance.
            std::string u = WideToUtf8(std::wstring(1, c == L'\t' ? L' ' : c));
            cairo_text_extents_t te;
            cairo_text_extents(d.cr, u.c_str(), &te);
            advance = te.x_advance;
            utf8 += u;
        }
        at[i + 1] = at[i] + advance;
    }
    // k stretches the font's own run to the model's width. Example: glyph advances totalling 50
    // for an extent of 60 give k = 1.2. An empty run, or one of only line breaks, keeps k at 1.
    double k = at.back() > 0 ? ext.cx / at.back() : 1.0;
    cairo_save(d.cr);
    // The origin moves to the baseline (top plus ascent) and is scaled horizontally only, so glyph
    // heights stay the font's own.
    cairo_translate(d.cr, SX(d, x), SY(d, y + tm.tmAscent));
    cairo_scale(d.cr, k, 1);
    cairo_move_to(d.cr, 0, 0);
    cairo_show_text(d.cr, utf8.c_str());
    cairo_restore(d.cr);
    for (size_t i = 0; i < text.size(); ++i) {
        // Underlines every character when the font is underlined, else only the mnemonic index.
        // Each bar sits one pixel below the baseline and is at least one pixel wide.
        if (static_cast<int>(i) != underline && !lf.lfUnderline) continue;
        double left = SX(d, x) + at[i] * k, right = SX(d, x) + at[i + 1] * k;
        cairo_rectangle(d.cr, std::floor(left), SY(d, y + tm.tmAscent + 1), std::max(1.0, std::round(right - left)), 1);
        cairo_fill(d.cr);
    }
    // Antialiasing is switched off again for the drawing that follows.
    cairo_set_antialias(d.cr, CAIRO_ANTIALIAS_NONE);
}

}  // namespace gdi

namespace win {

// The colour and the transparent mode stay set on the DC afterwards; r is a copy, so DT_CALCRECT
// changes do not reach the caller.
void DrawTextIn(HDC hdc, const std::wstring& text, RECT r, UINT format, COLORREF colour) {
    SetTextColor(hdc, colour);
    SetBkMode(hdc, TRANSPARENT);
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

}  // namespace win

}  // namespace vplat

using namespace vplat;
using namespace vplat::gdi;

extern "C" {

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
    Dc* d = D(hdc);
    if (!d || !text) return FALSE;
    // A negative count takes the text up to its terminating null.
    std::wstring s = count < 0 ? std::wstring(text) : std::wstring(text, static_cast<size_t>(count));
    Glyphs(*d, x, y, s);
    Log(*d, "TextOut (" + std::to_string(x) + "," + std::to_string(y) + ") \"" + WideToUtf8(s) + "\"");
    return TRUE;
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT*) {
    Dc* d = D(hdc);
    if (!d) return FALSE;
    // The opaque fill covers the whole rectangle in the background colour; the text below is then
    // drawn transparent so no second, narrower background is painted.
    if ((options & ETO_OPAQUE) && rect) {
        HBRUSH b = CreateSolidBrush(d->st.bk);
        FillWith(*d, *rect, Obj(b));
        DeleteObject(b);
        Log(*d, "ExtTextOut " + R(*rect) + " opaque " + Hex(d->st.bk));
    }
    // Without text, only the fill (if asked for) is done, and that counts as success.
    if (!text || count == 0) return TRUE;
    // SaveDC and RestoreDC undo the ETO_CLIPPED clip, and bkMode is put back by hand after the
    // text.
    int saved = SaveDC(hdc);
    if ((options & ETO_CLIPPED) && rect) IntersectClipRect(hdc, rect->left, rect->top, rect->right, rect->bottom);
    int mode = d->st.bkMode;
    if (options & ETO_OPAQUE) d->st.bkMode = TRANSPARENT;
    BOOL ok = TextOutW(hdc, x, y, text, static_cast<int>(count));
    d->st.bkMode = mode;
    RestoreDC(hdc, saved);
    return ok;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
    Dc* d = D(hdc);
    if (!d || !size) return FALSE;
    std::wstring s = text ? (count < 0 ? std::wstring(text) : std::wstring(text, static_cast<size_t>(count))) : L"";
    *size = TextMetrics::Extent(s, FontOf(*d));
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* tm) {
    Dc* d = D(hdc);
    if (!d || !tm) return FALSE;
    *tm = TextMetrics::Metrics(FontOf(*d));
    return TRUE;
}

// Copies at most size-1 characters plus a null, and returns the full name's length including its
// null whether or not it was cut. Example: "Tahoma" with size 4 copies "Tah" and returns 7.
int GetTextFaceW(HDC hdc, int size, LPWSTR face) {
    Dc* d = D(hdc);
    if (!d) return 0;
    std::wstring f = FontOf(*d).lfFaceName;
    if (face && size > 0) {
        size_t n = std::min(f.size(), static_cast<size_t>(size - 1));
        std::wmemcpy(face, f.c_str(), n);
        face[n] = 0;
    }
    return static_cast<int>(f.size() + 1);
}

UINT SetTextAlign(HDC, UINT) { return 0; }

// Offers a fixed list of faces. An empty face name matches them all, otherwise a case-insensitive
// match is needed, and only DEFAULT_CHARSET or ANSI_CHARSET requests get any. Each face is
// reported as an 11-pixel normal ANSI font with the model's metrics. The result is the callback's
// last answer, stopping at 0, or 1 when nothing matched.
int EnumFontFamiliesExW(HDC hdc, LPLOGFONTW font, FONTENUMPROCW proc, LPARAM lParam, DWORD) {
    struct Family {
        const wchar_t* face;
        DWORD type;
    };
    static const Family families[] = {{L"MS Shell Dlg", TRUETYPE_FONTTYPE}, {L"MS Sans Serif", RASTER_FONTTYPE},
                                      {L"Tahoma", TRUETYPE_FONTTYPE},       {L"Segoe UI", TRUETYPE_FONTTYPE},
                                      {L"Arial", TRUETYPE_FONTTYPE},        {L"Courier New", TRUETYPE_FONTTYPE}};
    if (!D(hdc) || !font || !proc) return 0;
    int answer = 1;
    for (const Family& f : families) {
        if (font->lfFaceName[0] && wcscasecmp(font->lfFaceName, f.face) != 0) continue;
        if (font->lfCharSet != DEFAULT_CHARSET && font->lfCharSet != ANSI_CHARSET) continue;
        LOGFONTW lf{};
        lf.lfHeight = -11;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = ANSI_CHARSET;
        std::wcsncpy(lf.lfFaceName, f.face, LF_FACESIZE - 1);
        TEXTMETRICW tm = TextMetrics::Metrics(lf);
        answer = proc(&lf, &tm, f.type, lParam);
        if (answer == 0) break;
    }
    return answer;
}

int GetTextCharset(HDC hdc) {
    Dc* d = D(hdc);
    if (!d) return DEFAULT_CHARSET;
    BYTE cs = FontOf(*d).lfCharSet;
    // A font with DEFAULT_CHARSET reads as ANSI_CHARSET.
    return cs == DEFAULT_CHARSET ? ANSI_CHARSET : cs;
}

}  // extern "C"


// DrawText: the layout of lines, ellipsis and alignment by the metric model.
namespace {

struct TextLine {
    std::wstring text;
    int underline = -1;
};

// Removes mnemonic ampersands: "&&" becomes one "&", and a single "&" records the index of the
// next character in the output as the underline. The last such "&" wins, and a trailing one is
// dropped. Example: "Save && &Exit" gives "Save & Exit" with underline 7.
std::wstring Prefixed(const std::wstring& in, bool noPrefix, int* underline) {
    *underline = -1;
    if (noPrefix) return in;
    std::wstring out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == L'&') {
            if (i + 1 < in.size() && in[i + 1] == L'&') {
                out.push_back(L'&');
                ++i;
            } else if (i + 1 < in.size()) {
                *underline = static_cast<int>(out.size());
            }
            continue;
        }
        out.push_back(in[i]);
    }
    return out;
}

int Width(const std::wstring& s, const LOGFONTW& lf) { return TextMetrics::Extent(s, lf).cx; }

}  // namespace

extern "C" int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    Dc* d = D(hdc);
    if (!d || !text || !rect) return 0;
    std::wstring raw = count < 0 ? std::wstring(text) : std::wstring(text, static_cast<size_t>(count));
    const LOGFONTW& lf = FontOf(*d);
    TEXTMETRICW tm = TextMetrics::Metrics(lf);
    int underline = -1;
    std::wstring s = Prefixed(raw, (format & DT_NOPREFIX) != 0, &underline);
    int width = rect->right - rect->left;
    std::vector<TextLine> lines;
    // A single line drops every line break and keeps the underline.
    if (format & DT_SINGLELINE) {
        std::wstring one;
        for (wchar_t c : s)
            if (c != L'\r' && c != L'\n') one.push_back(c);
        lines.push_back({one, underline});
    } else {
        std::vector<std::wstring> paragraphs(1);
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == L'\r' || s[i] == L'\n') {
                // CR LF counts as one break, and a lone CR or LF breaks too. Each break starts a
                // paragraph, so a trailing break adds an empty last line.
                if (s[i] == L'\r' && i + 1 < s.size() && s[i + 1] == L'\n') ++i;
                paragraphs.emplace_back();
            } else {
                paragraphs.back().push_back(s[i]);
            }
        }
        for (const std::wstring& p : paragraphs) {
            // Without DT_WORDBREAK, or when it fits, a paragraph stays one line.
            if (!(format & DT_WORDBREAK) || Width(p, lf) <= width) {
                lines.push_back({p, -1});
                continue;
            }
            // Breaks at blanks; a word wider than the line stays whole.
            std::wstring line;
            size_t i = 0;
            while (i < p.size()) {
                size_t j = p.find(L' ', i);
                std::wstring word = p.substr(i, j == std::wstring::npos ? std::wstring::npos : j - i);
                std::wstring tryLine = line.empty() ? word : line + L" " + word;
                // A word joins the line while the line with it still fits; a first word that is
                // too wide stays alone. Example: with a width of 50, the words "aaa" and "bbb" at
                // 30 each overflow once joined, so each gets its own line.
                if (!line.empty() && Width(tryLine, lf) > width) {
                    lines.push_back({line, -1});
                    line = word;
                } else {
                    line = tryLine;
                }
                if (j == std::wstring::npos) break;
                i = j + 1;
            }
            lines.push_back({line, -1});
        }
        // The underline index counts in the whole text, so it is kept only when the text stays on
        // a single line.
        if (lines.size() == 1) lines[0].underline = underline;
    }
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
        // The longest start of the line that fits with "..." after it. The
        // model's widths add up character by character, so one walk with a
        // running width finds it, however long the line.
        const int em = TextMetrics::EmOf(lf.lfHeight);
        const bool bold = lf.lfWeight >= FW_SEMIBOLD;
        // All three ellipsis flags cut at the end of the line. When "..." alone is wider than the
        // rectangle, room is negative and the line becomes just "...".
        const int room = width - Width(L"...", lf);
        for (TextLine& l : lines) {
            if (Width(l.text, lf) <= width) continue;
            size_t n = 0;
            for (int used = 0; n < l.text.size(); ++n) {
                // n stops at the first character that pushes the running width past room, so
                // exactly n characters fit. Example: room 20 and characters 6 wide: 6, 12, 18, 24,
                // so n = 3.
                used += TextMetrics::CharWidth(l.text[n], em, bold);
                if (used > room) break;
            }
            l.text = l.text.substr(0, n) + L"...";
        }
    }
    int lineH = tm.tmHeight;
    int total = lineH * static_cast<int>(lines.size());
    int maxW = 0;
    for (const TextLine& l : lines) maxW = std::max(maxW, Width(l.text, lf));
    // Only moves the right and bottom edges to the widest line and the total height, and draws
    // nothing.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + maxW;
        rect->bottom = rect->top + total;
        return total;
    }
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        // Vertical placement applies to single lines only; DT_BOTTOM wins when DT_VCENTER is also
        // set.
        if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineH) / 2;
        if (format & DT_BOTTOM) y = rect->bottom - lineH;
    }
    // The quiet counter is raised only around the drawing; the single DrawText log line comes
    // after it is lowered.
    T().quiet++;
    int saved = SaveDC(hdc);
    if (!(format & DT_NOCLIP)) IntersectClipRect(hdc, rect->left, rect->top, rect->right, rect->bottom);
    for (const TextLine& l : lines) {
        int w = Width(l.text, lf);
        int x = rect->left;
        // DT_RIGHT wins over DT_CENTER; lines wider than the rectangle get offsets left of its
        // edge.
        if (format & DT_CENTER) x = rect->left + (width - w) / 2;
        if (format & DT_RIGHT) x = rect->right - w;
        Glyphs(*d, x, y, l.text, l.underline);
        y += lineH;
    }
    RestoreDC(hdc, saved);
    T().quiet--;
    std::string joined;
    // The log joins the drawn lines with "|".
    for (const TextLine& l : lines) joined += (joined.empty() ? "" : "|") + WideToUtf8(l.text);
    Log(*d, "DrawText " + R(*rect) + " \"" + joined + "\"");
    // Returns the height: for a centred or bottom-aligned single line, the bottom of the text
    // measured from the rectangle's top; otherwise the height of all lines. Example: top 0, bottom
    // 40, line height 13 with DT_VCENTER give y = 13 and a return of 26.
    int top = (format & DT_SINGLELINE) ? y - lineH : rect->top;
    return (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE) ? top + lineH - rect->top : total;
}
