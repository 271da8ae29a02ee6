// drawing-check FILE_OR_FOLDER... [--at-least N]: reads every DXF file named
// (a folder: every .dxf file in it) and prints each breach of what a program
// that trusts the file relies on (DrawingTrust.h), "file: line N: ...".
// Exit 0 when there is none, 1 when there is one, 2 when fewer than N files
// were read or one cannot be read.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "DrawingTrust.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    long atLeast = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--at-least" && i + 1 < argc) {
            atLeast = std::strtol(argv[++i], nullptr, 10);
            continue;
        }
        std::error_code ec;
        if (fs::is_directory(a, ec)) {
            for (const auto& e : fs::directory_iterator(a, ec))
                if (e.path().extension() == ".dxf") files.push_back(e.path());
        } else {
            files.push_back(a);
        }
    }
    std::sort(files.begin(), files.end());
    int bad = 0, unreadable = 0;
    size_t breaches = 0;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            std::cout << f.string() << ": cannot open\n";
            ++unreadable;
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<std::string> found = drawing_trust::Breaches(text.str());
        if (found.empty()) continue;
        ++bad;
        breaches += found.size();
        // Ten a file say what is wrong; the count says how much.
        for (size_t i = 0; i < found.size() && i < 10; ++i) std::cout << f.string() << ": " << found[i] << "\n";
        if (found.size() > 10) std::cout << f.string() << ": ... " << found.size() - 10 << " more\n";
    }
    std::cout << files.size() << " drawing(s) read, " << bad << " with " << breaches << " breach(es)\n";
    if (unreadable || static_cast<long>(files.size()) < atLeast) return 2;
    return bad ? 1 : 0;
}
