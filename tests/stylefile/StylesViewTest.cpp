// The shipped style file and its two stylesheets, through the browser
// control's XSL view.
#include "StyleFileSupport.h"

#include <CXmlWriterJunctor.h>

#include <libxml/parser.h>

#include <set>

using namespace stylefile_test;

namespace {

// The module folder in the build output that holds the style file and its StylesView stylesheets;
// tests read it in place or copy it, never write into it.
const std::filesystem::path kShipped = std::filesystem::path(VORTANA_BIN) / "Junctor";

// Style names and parameter codes as an independent parser reads them.
struct Shipped {
    // The style attribute of each INTERSEZIONE child of the root, in file order, with duplicates
    // kept.
    std::vector<std::string> styles;
    // A set, so a code that recurs in several styles or groups is counted once, which the exact
    // size check on the shipped file relies on.
    std::set<std::string> codes;
};

// Parses with libxml2 without network access, then walks two levels below each INTERSEZIONE
// element (groups, then their element children) and collects each child's name attribute. A failed
// parse records a test failure and returns an empty result.
Shipped ReadShipped(const std::filesystem::path& file) {
    Shipped out;
    xmlDocPtr doc = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
    EXPECT_NE(doc, nullptr);
    if (!doc) return out;
    for (xmlNodePtr s = xmlDocGetRootElement(doc)->children; s; s = s->next) {
        if (s->type != XML_ELEMENT_NODE || !xmlStrEqual(s->name, BAD_CAST "INTERSEZIONE")) continue;
        xmlChar* name = xmlGetProp(s, BAD_CAST "style");
        out.styles.emplace_back(reinterpret_cast<const char*>(name));
        xmlFree(name);
        for (xmlNodePtr g = s->children; g; g = g->next)
            for (xmlNodePtr p = g->children; p; p = p->next)
                if (p->type == XML_ELEMENT_NODE) {
                    xmlChar* code = xmlGetProp(p, BAD_CAST "name");
                    out.codes.emplace(reinterpret_cast<const char*>(code));
                    xmlFree(code);
                }
    }
    // The names were copied into std::string before this, so freeing the document leaves the
    // result intact.
    xmlFreeDoc(doc);
    return out;
}

// The shipped files copied into `dir`, with the print copy "JunctorPV.xml"
// the writer makes beside the style file.
bool WritePrintCopy(const ScratchFolder& dir) {
    // The copy goes into the scratch folder, so the print copy is written beside copies of the
    // shipped files and the build output is left unchanged.
    std::filesystem::copy(kShipped, dir.Folder(), std::filesystem::copy_options::recursive);
    Modello m;
    CXmlWriterJunctor writer;
    if (!writer.Carica(dir.WidePath("Junctor.xml").c_str())) return false;
    // The relative stylesheet name set next is what the print copy's stylesheet instruction must
    // carry; PrintViewIsPlain looks for exactly that href.
    writer.SetModo(CXmlWriterJunctor::MODO_STAMPA);
    writer.SetFoglioStile(L"StylesView/JunctorPrintVersion.xsl");
    writer.SetUscita(false, dir.WidePath("JunctorPV.xml").c_str());
    writer.SetDestinazioni(&m.settings);
    return writer.Process();
}

// Each installed file must match its source under samples/Junctor byte for byte.
TEST(StylesView, ShippedFileIsCopiedIntoTheModuleFolder) {
    for (const char* f : {"Junctor.xml", "StylesView/Junctor.xsl", "StylesView/JunctorPrintVersion.xsl"}) {
        SCOPED_TRACE(f);
        std::filesystem::path source = std::filesystem::path(VORTANA_SOURCE) / "samples" / "Junctor" / f;
        ASSERT_TRUE(std::filesystem::exists(kShipped / f));
        EXPECT_EQ(ReadFile(kShipped / f), ReadFile(source));
    }
}

// The screen view shows every style with every parameter code.
TEST(StylesView, ScreenViewShowsEveryStyleAndParameter) {
    Shipped shipped = ReadShipped(kShipped / "Junctor.xml");
    ASSERT_GE(shipped.styles.size(), 3u);
    EXPECT_EQ(shipped.styles[0], "DEFAULT");
    // The shipped file must hold exactly 6 + 26 + 23 + 9 + 26 = 90 distinct codes.
    EXPECT_EQ(shipped.codes.size(), 6u + 26u + 23u + 9u + 26u);
    vplat::XslResult view = vplat::XslView::Transform((kShipped / "Junctor.xml").wstring());
    ASSERT_TRUE(view.ok) << std::string(view.error.begin(), view.error.end());
    EXPECT_NE(view.html.find("<html"), std::string::npos);
    for (const std::string& style : shipped.styles)
        EXPECT_NE(view.html.find("Stile " + style + "</h2>"), std::string::npos) << style;
    // Matching the whole cell keeps a code from being found inside a longer one, for example IManR
    // inside IManRI.
    for (const std::string& code : shipped.codes) EXPECT_NE(view.html.find("<td>" + code + "</td>"), std::string::npos) << code;
    // Descriptions come from the legend.
    EXPECT_NE(view.html.find("Lunghezza del tratto di accelerazione"), std::string::npos);
    EXPECT_NE(view.html.find("gradi decimali"), std::string::npos);
}

// The print copy, made by the writer beside the style file, names the print
// stylesheet: plain black on white.
TEST(StylesView, PrintViewIsPlain) {
    ScratchFolder dir;
    ASSERT_TRUE(WritePrintCopy(dir));
    EXPECT_NE(ReadFile(dir.Path("JunctorPV.xml")).find("href = 'StylesView/JunctorPrintVersion.xsl'"), std::string::npos);
    vplat::XslResult view = vplat::XslView::Transform(dir.WidePath("JunctorPV.xml"));
    ASSERT_TRUE(view.ok) << std::string(view.error.begin(), view.error.end());
    for (const std::string& style : ReadShipped(dir.Path("JunctorPV.xml")).styles)
        EXPECT_NE(view.html.find("Stile " + style + "</h2>"), std::string::npos) << style;
    // Every colour "#rrggbb" is black or white.
    for (size_t at = view.html.find('#'); at != std::string::npos; at = view.html.find('#', at + 1)) {
        std::string colour = view.html.substr(at, 7);
        if (colour.size() == 7 && colour.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            EXPECT_TRUE(colour == "#000000" || colour == "#ffffff") << colour;
        }
    }
}

// The cell after each parameter code, at every place the page shows it.
std::vector<std::string> Descriptions(const std::string& html, const std::string& code) {
    // Each occurrence of the code cell is handled, since the search restarts one character past
    // the last match.
    std::vector<std::string> out;
    const std::string cell = "<td>" + code + "</td>";
    for (size_t at = html.find(cell); at != std::string::npos; at = html.find(cell, at + 1)) {
        // The search for "<td" rather than "<td>" allows the following cell to carry attributes;
        // its text runs from the '>' to the next "</td>". For example "<td>h</td><td
        // class='d'>Altezza</td>" gives "Altezza".
        const size_t open = html.find("<td", at + cell.size());
        const size_t start = html.find('>', open) + 1;
        out.push_back(html.substr(start, html.find("</td>", start) - start));
    }
    return out;
}

// Both views give every parameter its description, also the five derived ones
// whose legend key is not their code (SAcuE[s] for SAcuEs, IManRI for IManR).
TEST(StylesView, EveryParameterHasItsDescriptionInBothViews) {
    ScratchFolder dir;
    ASSERT_TRUE(WritePrintCopy(dir));
    const std::set<std::string> codes = ReadShipped(kShipped / "Junctor.xml").codes;
    for (const char* file : {"Junctor.xml", "JunctorPV.xml"}) {
        vplat::XslResult view = vplat::XslView::Transform(dir.WidePath(file));
        ASSERT_TRUE(view.ok) << file;
        for (const std::string& code : codes) {
            const std::vector<std::string> shown = Descriptions(view.html, code);
            EXPECT_FALSE(shown.empty()) << file << " " << code;
            for (const std::string& d : shown) EXPECT_FALSE(d.empty()) << file << " " << code;
        }
        // at(0) throws when the code has no cell, and the test then fails instead of reading past
        // the end.
        EXPECT_EQ(Descriptions(view.html, "SAcuVars").at(0), "Varianza del tempo di servizio") << file;
        EXPECT_EQ(Descriptions(view.html, "IManR").at(0), "Raggio del tratto di manovra") << file;
    }
}

// A stylesheet may not read other files or write any.
TEST(StylesView, TransformsCannotTouchOtherFiles) {
    ScratchFolder dir;
    WriteFile(dir.Path("secret.txt"), "<s>SECRET-MARKER</s>");
    WriteFile(dir.Path("in.xml"), "<?xml-stylesheet type='text/xsl' href='v.xsl'?><R/>");
    struct Case {
        const char* what;
        const char* body;
    };
    const Case cases[] = {
        {"reads a file", "<xsl:template match='/'><p><xsl:value-of select=\"document('secret.txt')\"/></p></xsl:template>"},
        {"writes a file",
         "<xsl:template match='/'><xsl:document href='written.html' method='html'><p>x</p></xsl:document></xsl:template>"},
        {"includes a file", "<xsl:include href='other.xsl'/><xsl:template match='/'><p/></xsl:template>"},
    };
    // other.xsl exists, so the include case can only fail because including is refused, not
    // because the file is missing.
    WriteFile(dir.Path("other.xsl"),
              "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir.Path("v.xsl"), std::string("<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/"
                                                 "Transform'>") +
                                         c.body + "</xsl:stylesheet>");
        // The result's ok flag is not checked here; the transform may report an error, as long as
        // the secret text never appears and no file is written.
        vplat::XslResult view = vplat::XslView::Transform(dir.WidePath("in.xml"));
        EXPECT_EQ(view.html.find("SECRET-MARKER"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(dir.Path("written.html")));
    }
}

// The stylesheet comes from the file's folder or below only: a name that
// climbs out is refused whether a stylesheet lies there or not.
TEST(StylesView, StylesheetOnlyFromTheFilesFolderAndBelow) {
    ScratchFolder dir;
    const std::string xsl = "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                            "<xsl:template match='/'><p>VISTA</p></xsl:template></xsl:stylesheet>";
    std::filesystem::create_directories(dir.Path("modulo/StylesView"));
    WriteFile(dir.Path("fuori.xsl"), xsl);
    WriteFile(dir.Path("modulo/StylesView/v.xsl"), xsl);
    // Forward slashes, a leading "./" and backslashes stay inside the folder. Every climb is
    // refused whatever its separator: one after a descent, one whose segment ends in a space, a
    // drive-relative name and a file: scheme. "../nessuno.xsl" shows that the refusal comes before
    // any existence check, since its error is the same one.
    const std::pair<const char*, bool> cases[] = {
        {"StylesView/v.xsl", true},
        {"./StylesView/v.xsl", true},
        {"StylesView\\v.xsl", true},
        {"../fuori.xsl", false},
        {"..\\fuori.xsl", false},
        {"StylesView/../../fuori.xsl", false},
        {"StylesView/.. /../fuori.xsl", false},
        {"../nessuno.xsl", false},
        {"C:fuori.xsl", false},
        {"file:../fuori.xsl", false},
    };
    for (const auto& [href, ok] : cases) {
        // in.xml is rewritten inside modulo for each case, so every href resolves against modulo
        // and fuori.xsl lies one level above.
        WriteFile(dir.Path("modulo/in.xml"), std::string("<?xml-stylesheet type='text/xsl' href='") + href + "'?><R/>");
        vplat::XslResult view = vplat::XslView::Transform(dir.WidePath("modulo/in.xml"));
        EXPECT_EQ(view.ok, ok) << href;
        EXPECT_EQ(view.html.find("VISTA") != std::string::npos, ok) << href;
        if (!ok) {
            EXPECT_EQ(view.error, L"The stylesheet is not beside the file.") << href;
        }
    }
}

// Three failures, each with its own reason: the named stylesheet does not exist, no stylesheet
// instruction is present, or the href is a remote URL, which is refused as not beside the file.
TEST(StylesView, MissingStylesheetIsReported) {
    ScratchFolder dir;
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"<?xml-stylesheet type='text/xsl' href='none.xsl'?><R/>", L"cannot be opened"},
        {"<R/>", L"names no stylesheet"},
        {"<?xml-stylesheet type='text/xsl' href='http://example.org/v.xsl'?><R/>", L"not beside"},
    };
    for (const auto& [xml, reason] : cases) {
        WriteFile(dir.Path("in.xml"), xml);
        vplat::XslResult view = vplat::XslView::Transform(dir.WidePath("in.xml"));
        EXPECT_FALSE(view.ok) << xml;
        EXPECT_NE(view.error.find(reason), std::wstring::npos) << xml;
    }
}

}  // namespace
