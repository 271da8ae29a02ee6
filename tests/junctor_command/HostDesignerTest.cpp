// The new-intersection command driven through the host as a designer drives
// it: a script that stops where it goes wrong, dialogs that keep the focus,
// and an installation in a folder of any name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "HostRunner.h"

namespace fs = std::filesystem;

namespace {

const std::string kStrade = VORTANA_SOURCE "/samples/strade-innesto.dxf";
const std::string kScelta = "dialog 7001 click 7002\ntracciato SS 16\ntracciato SP 5\n";

std::string Leggi(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Contiene(const std::string& testo, const std::string& parte) { return testo.find(parte) != std::string::npos; }

HostRun Junctor(const std::string& host, const TempFolder& cartella, const std::string& script,
                const std::vector<std::string>& altro = {}) {
    cartella.Write("script.txt", script);
    std::vector<std::string> args = {"--set", "USERS1=QV-PX", "--drawing", kStrade, "--load", "Junctor.arx",
                                     "--script", cartella.File("script.txt"), "--run", "Junctor"};
    args.insert(args.end(), altro.begin(), altro.end());
    return RunHost(host, args);
}

size_t Polilinee(const std::string& dump) {
    const nlohmann::json disegno = nlohmann::json::parse(dump);
    size_t n = 0;
    for (const auto& e : disegno.at("entities")) n += e.at("kind") == "POLYLINE" || e.at("kind") == "LWPOLYLINE";
    return n;
}

}  // namespace

// A script line that matches nothing ends the run there: the mistyped style
// is refused and the "Elimina" after it never reaches the dialog, so the style
// still selected (DEFAULT) is not deleted, the style file stays as shipped and
// nothing is saved.
TEST(HostDesigner, AScriptStopsAtTheLineThatMatchesNothing) {
    TempFolder cartella;
    const std::string host = CopyInstallation(cartella, VORTANA_BIN, {"DEFAULTSETTINGS.INI", "Junctor"});
    const fs::path stili = fs::path(cartella.Path()) / "bin" / "Junctor" / "Junctor.xml";
    const std::string prima = Leggi(stili);
    HostRun r = Junctor(host, cartella, "dialog 7001 select 7009 Urbna\ndialog 7001 click 7015\nmsgbox yes\n",
                        {"--run", "JunctorAgg", "--save", cartella.File("salvato.dxf")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errors.substr(0, r.errors.find('\n') + 1),
              "vortana-cad: script: \"dialog 7001 select 7009 Urbna\": the list holds no entry \"Urbna\"\n");
    EXPECT_FALSE(Contiene(r.transcript, "7001 click 7015")) << r.transcript;
    EXPECT_FALSE(Contiene(r.transcript, "[command] JunctorAgg")) << r.transcript;
    EXPECT_EQ(Leggi(stili), prima);
    EXPECT_FALSE(fs::exists(cartella.File("salvato.dxf")));
}

// When a modal sub-dialog of the main dialog closes, the focus is back in the
// main dialog: Esc right after it cancels the main dialog.
TEST(HostDesigner, TheMainDialogKeepsTheFocusAfterASubDialog) {
    TempFolder cartella;
    const std::string host = CopyInstallation(cartella, VORTANA_BIN, {"DEFAULTSETTINGS.INI", "Junctor"});
    for (const char* sotto : {"dialog 7001 click 7005\ndialog 7008 click 2\n",   // settings
                              "dialog 7001 click 7017\ndialog 7004 close\n",     // style viewer
                              "dialog 7001 click 7013\ndialog 7017 click 2\n",   // save as
                              "dialog 7001 click 7008\ndialog 7018 click 2\n"}) {  // lane parameters
        SCOPED_TRACE(sotto);
        HostRun r = Junctor(host, cartella, kScelta + sotto + "dialog 7001 key ESCAPE\n");
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        EXPECT_TRUE(Contiene(r.transcript, "[dialog] 7001 ended with 2")) << r.transcript;
    }
}

// Junctor installed in a folder whose name holds accented letters (a town's
// name, or a Latin-1 name from an old archive) draws and saves its styles as
// anywhere else, and leaves no temporary beside the style file.
TEST(HostDesigner, AnInstallationInAFolderOfAnyName) {
    TempFolder semplice;
    const std::string base = CopyInstallation(semplice, VORTANA_BIN, {"DEFAULTSETTINGS.INI", "Junctor"});
    HostRun attesa = Junctor(base, semplice, kScelta + "dialog 7001 click 1\n", {"--dump", semplice.File("d.json")});
    ASSERT_EQ(attesa.exitCode, 0) << attesa.errors;
    const size_t disegnate = Polilinee(Leggi(semplice.File("d.json")));
    ASSERT_GT(disegnate, 0u);
    for (const std::string nome : {"Citt\xC3\xA0 di Forl\xC3\xAC", "citt\xE0"}) {
        SCOPED_TRACE(nome);
        TempFolder cartella;
        const std::string host = CopyInstallation(cartella, VORTANA_BIN, {"DEFAULTSETTINGS.INI", "Junctor"}, nome);
        const fs::path modulo = fs::path(cartella.Path()) / nome / "Junctor";
        HostRun r = Junctor(host, cartella, kScelta + "dialog 7001 click 1\n", {"--dump", cartella.File("d.json")});
        ASSERT_EQ(r.exitCode, 0) << r.errors << r.transcript;
        EXPECT_FALSE(Contiene(r.transcript, "Errore")) << r.transcript;
        EXPECT_EQ(Polilinee(Leggi(cartella.File("d.json"))), disegnate);

        HostRun come = Junctor(host, cartella,
                               "dialog 7001 click 7013\ndialog 7017 set 7025 Forli\ndialog 7017 click 1\n"
                               "dialog 7001 click 2\n");
        ASSERT_EQ(come.exitCode, 0) << come.errors << come.transcript;
        EXPECT_TRUE(Contiene(Leggi(modulo / "Junctor.xml"), "style=\"Forli\"")) << come.transcript;
        EXPECT_TRUE(Contiene(Leggi(modulo / "JunctorPV.xml"), "style=\"Forli\""));
        for (const auto& e : fs::directory_iterator(modulo)) {
            const std::string file = e.path().filename().string();
            EXPECT_EQ(file.find(".TMP"), std::string::npos) << file;
            EXPECT_EQ(file.find(".tmp"), std::string::npos) << file;
        }
    }
}
