// A long page cut into parts: every child of the body lands whole in one
// part, in order, and the parts' content adds up to the body's.
#include <gtest/gtest.h>

#include <string>

#include "HtmlParts.h"

TEST(HtmlParts, ALongTableStaysWholeInOnePartBetweenItsNeighbours) {
    std::string table = "<table>";
    for (int i = 0; i < 5000; ++i) table += "<tr><td>Stile " + std::to_string(i) + "</td><td>3.50</td></tr>";
    table += "</table>";
    std::string body;
    for (int i = 0; i < 40; ++i) body += "<p>Paragrafo " + std::to_string(i) + "</p>";
    const std::string html = "<html><head><title>Stili</title></head><body>" + body + table + body + "</body></html>";

    const auto parts = vplat::CutHtmlPage(html, 512);
    ASSERT_GT(parts.size(), 3u);
    size_t holding = 0, bytes = 0;
    std::string content;
    for (const auto& p : parts) {
        EXPECT_EQ(p.html.rfind("<html><head>", 0), 0u);
        bytes += p.bytes;
        if (p.html.find("<table>") != std::string::npos) {
            ++holding;
            EXPECT_NE(p.html.find("Stile 0<"), std::string::npos);
            EXPECT_NE(p.html.find("Stile 4999<"), std::string::npos);
            EXPECT_NE(p.html.find("</table>"), std::string::npos);
        }
        const size_t from = p.html.find("<body>") + 6, to = p.html.rfind("</body>");
        content += p.html.substr(from, to - from);
    }
    EXPECT_EQ(holding, 1u);
    EXPECT_EQ(bytes, content.size());
    // Paragraphs in their order on both sides of the table.
    EXPECT_LT(content.find("Paragrafo 39"), content.find("<table>"));
    EXPECT_GT(content.rfind("Paragrafo 0<"), content.find("</table>"));
}
