// How the host takes what a person types on its command line: options,
// command names, picture and file names, input scripts and files of calls.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "HostRunner.h"

namespace fs = std::filesystem;

namespace {

const std::string kHost = VORTANA_BIN "/vortana-cad";
const std::string kSheets = VORTANA_BIN "/tavole-innesto.dxf";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The first line of what a run printed (a sanitizer's report may follow it).
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

size_t Lines(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

std::vector<std::string> Files(const TempFolder& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder.Path())) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string Head(const std::string& file, size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    s.resize(static_cast<size_t>(in.gcount()));
    return s;
}

}  // namespace

// A mistyped invocation is one line on the error stream and exit 1, like any
// other failure, and nothing is written.
TEST(HostInvocation, MistypedOptionsAreOneLineAndWriteNothing) {
    TempFolder folder;
    const std::string out = folder.File("out.dxf");
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{"--bogus", "--save", out}, "--bogus"},
        {{"--drawing", kSheets, "--drawing", kSheets, "--save", out}, "--drawing"},
        {{"--save", out, "--save", out}, "--save"},
        {{"--script", "a.txt", "--script", "b.txt", "--save", out}, "--script"},
        {{"--save", out, "--render", folder.File("x.jpg")}, "x.jpg is neither a .png nor a .pdf"},
        {{"--save", out, "--render", folder.File("x.pdf.gif")}, "is neither a .png nor a .pdf"},
        {{"--save", out, "--render", folder.File("x")}, "is neither a .png nor a .pdf"},
        {{"--drawing", kSheets, "--save", out, "--layout", "*"}, "--layout * has no --render to draw into"},
        {{"--save", out, "--render", folder.File("a.png"), "--layout", "*", "--layout", "T5"},
         "--layout T5 has no --render"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        HostRun run = RunHost(kHost, c.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.errors.rfind("vortana-cad: ", 0), 0u) << run.errors;
        EXPECT_TRUE(Contains(run.errors, c.reason)) << run.errors;
        EXPECT_EQ(Lines(run.errors), 1u) << run.errors;
        EXPECT_EQ(Files(folder), std::vector<std::string>{});
    }
    // The options that may be given more than once.
    HostRun many = RunHost(kHost, {"--set", "USERS1=QV-PX", "--set", "AUNITS=1", "--lisp", "a=1", "--lisp", "b=2",
                                   "--load", "Junctor.arx", "--load", "Sheetor.arx", "--drawing", kSheets, "--render",
                                   folder.File("a.png"), "--layout", "", "--render", folder.File("b.png")});
    EXPECT_EQ(many.exitCode, 0) << many.errors;
    EXPECT_EQ(Files(folder), (std::vector<std::string>{"a.png", "b.png"}));
}

// No file is written twice in one run, nor written over a file the run reads
// (a drawing saved in place aside): such a run is refused before anything is
// opened, and the files stay as they were.
TEST(HostInvocation, NoFileIsWrittenTwiceNorOverWhatTheRunReads) {
    TempFolder folder;
    const std::string tavola = folder.File("tavola.dxf"), risposte = folder.File("risposte.txt");
    fs::copy_file(kSheets, tavola);
    folder.Write("risposte.txt", "# nothing to answer\n");
    fs::create_hard_link(tavola, folder.File("stessa.dxf"));
    const std::string disegno = Head(tavola, 1 << 20);
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{"--transcript", tavola}, "--transcript " + tavola + " is the same file as --drawing"},
        {{"--dump", folder.Path() + "/./tavola.dxf"}, "is the same file as --drawing " + tavola + ": it would be written over"},
        {{"--dump", folder.File("stessa.dxf")}, "is the same file as --drawing"},
        {{"--transcript", risposte}, "is the same file as --script"},
        {{"--save", folder.File("b.dxf"), "--dump", folder.File("../" + fs::path(folder.Path()).filename().string() + "/b.dxf")},
         "one would replace the other"},
        {{"--render", folder.File("a.png"), "--render", folder.File("a.png"), "--layout", "Layout1"},
         "--render " + folder.File("a.png") + " is the same file as --render"},
        {{"--render", folder.File("a.pdf"), "--layout", "*", "--transcript", folder.File("a.pdf")}, "one would replace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        std::vector<std::string> args = {"--drawing", tavola, "--script", risposte};
        args.insert(args.end(), c.args.begin(), c.args.end());
        HostRun run = RunHost(kHost, args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(Contains(FirstLine(run.errors), c.reason)) << run.errors;
        EXPECT_EQ(Lines(run.errors), 1u) << run.errors;
        EXPECT_EQ(Files(folder), (std::vector<std::string>{"risposte.txt", "stessa.dxf", "tavola.dxf"}));
        EXPECT_EQ(Head(tavola, 1 << 20), disegno);
        EXPECT_EQ(Head(risposte, 100), "# nothing to answer\n");
    }
    // A drawing saved in place, and the pages of every layout beside a
    // picture of that name, are no second writing.
    HostRun inPlace = RunHost(kHost, {"--drawing", tavola, "--save", tavola, "--render", folder.File("p.png"),
                                      "--layout", "*", "--render", folder.File("p.png")});
    EXPECT_EQ(inPlace.exitCode, 0) << inPlace.errors;
}

// A picture's kind comes from its name's extension, the case aside.
TEST(HostInvocation, PictureExtensionsWhateverTheirCase) {
    TempFolder folder;
    HostRun run = RunHost(kHost, {"--drawing", kSheets, "--render", folder.File("fogli.PDF"), "--layout", "*",
                                  "--render", folder.File("pagine.Png"), "--layout", "*"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(Head(folder.File("fogli.PDF"), 4), "%PDF");
    EXPECT_EQ(Head(folder.File("pagine-Layout1.png"), 4), "\x89PNG");
    EXPECT_EQ(Files(folder), (std::vector<std::string>{"fogli.PDF", "pagine-Layout1.png"}));
}

// At a CAD command line a command is found whatever its case; the library's
// own entries are no commands.
TEST(HostInvocation, CommandsWhateverTheirCase) {
    TempFolder folder;
    folder.Write("script.txt", "entsel <cancel>\n");
    for (const char* name : {"JunctorAgg", "junctoragg", "JUNCTORAGG", "jUnCtOrAgG"}) {
        SCOPED_TRACE(name);
        HostRun run = RunHost(kHost, {"--set", "USERS1=QV-PX", "--load", "Junctor.arx", "--script",
                                      folder.File("script.txt"), "--run", name});
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_TRUE(Contains(run.transcript, "[command] JunctorAgg (Junctor.arx)")) << run.transcript;
    }
    for (const char* name : {"dllmain", "acrxEntryPoint", "JunctorAg"}) {
        SCOPED_TRACE(name);
        HostRun run = RunHost(kHost, {"--load", "Junctor.arx", "--run", name});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(FirstLine(run.errors), std::string("vortana-cad: unknown command ") + name + "\n");
    }
}

// A message that quotes a prompt keeps to one line, and what the transcript
// shows ends with a line end even when a command's last text has none.
TEST(HostInvocation, MessagesAndTranscriptsEndTheirLine) {
    HostRun asked = RunHost(kHost, {"--set", "USERS1=QV-PX", "--lisp", "qv-cpath=" VORTANA_BIN "/", "--drawing",
                                    kSheets, "--load", "Sheetor.arx", "--run", "DisTr"});
    EXPECT_EQ(asked.exitCode, 1);
    EXPECT_EQ(FirstLine(asked.errors),
              "vortana-cad: script: no script line answers the entsel request \"Selezionare il tracciato: \"\n");
    HostRun unset = RunHost(kHost, {"--set", "USERS1=QV-PX", "--load", "Sheetor.arx", "--run", "DisTr"});
    EXPECT_EQ(unset.exitCode, 0) << unset.errors;
    ASSERT_FALSE(unset.transcript.empty());
    EXPECT_TRUE(Contains(unset.transcript, "Cartella di Vortana (qv-cpath) non definita.")) << unset.transcript;
    EXPECT_EQ(unset.transcript.back(), '\n') << unset.transcript;
}

// File names are bytes: one that is not UTF-8 (a Latin-1 name from an old
// archive) is used as given by every file option and named as given in every
// message; two such names stay two files.
TEST(HostInvocation, FileNamesThatAreNotUtf8) {
    TempFolder folder;
    const std::string a = folder.File("tav\xE0.dxf"), e = folder.File("tav\xE9.dxf");
    HostRun first = RunHost(kHost, {"--drawing", kSheets, "--save", a});
    HostRun second = RunHost(kHost, {"--save", e, "--dump", folder.File("tav\xE9.json"), "--render",
                                     folder.File("tav\xE9.png"), "--transcript", folder.File("tav\xE9.txt")});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_EQ(Files(folder),
              (std::vector<std::string>{"tav\xE0.dxf", "tav\xE9.dxf", "tav\xE9.json", "tav\xE9.png", "tav\xE9.txt"}));
    EXPECT_GT(fs::file_size(a), fs::file_size(e));  // the second save did not overwrite the first

    HostRun reopened = RunHost(kHost, {"--drawing", a, "--dump", folder.File("d.json")});
    EXPECT_EQ(reopened.exitCode, 0) << reopened.errors;

    // A folder handed to a module (the suite's folder, qv-cpath) keeps its
    // bytes too: Sheetor finds its CAD extension there and lays the sheets out.
    TempFolder suite;
    CopyInstallation(suite, VORTANA_BIN, {}, "suite\xE8");
    suite.Write("tavole.txt", "entsel 30\nstring T\nselect 78\nstring <enter>\nopenfile <cancel>\nint 10\nint 65\n");
    HostRun sheets = RunHost(kHost, {"--set", "USERS1=QV-PX", "--lisp", "qv-cpath=" + suite.File("suite\xE8/"),
                                     "--drawing", kSheets, "--load", "Sheetor.arx", "--script",
                                     suite.File("tavole.txt"), "--run", "DisTr"});
    EXPECT_EQ(sheets.exitCode, 0) << sheets.errors << sheets.transcript;
    EXPECT_FALSE(Contains(sheets.transcript, "Impossibile caricare")) << sheets.transcript;
    const std::string missing = folder.File("citt\xE0.dxf");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--drawing", missing}, "cannot open " + missing},
        {{"--script", missing}, "cannot open the script " + missing},
        {{"--load", "Gyroform.dll", "--managed", missing}, "cannot open the file of calls " + missing},
        {{"--save", folder.File("nessuna\xE8/x.dxf")}, "cannot write " + folder.File("nessuna\xE8/x.dxf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        HostRun run = RunHost(kHost, c.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(Contains(run.errors, c.message)) << run.errors;
        EXPECT_EQ(Lines(run.errors), 1u);
    }
}

// A drawing is saved through a temporary of its own, so a temporary another
// process is writing, or one a killed run left, is neither taken nor touched.
TEST(HostInvocation, EachSaveHasATemporaryOfItsOwn) {
    TempFolder folder;
    folder.Write("d.dxf.part", "resto");
    HostRun run = RunHost(kHost, {"--drawing", kSheets, "--save", folder.File("d.dxf")});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(Files(folder), (std::vector<std::string>{"d.dxf", "d.dxf.part"}));
    EXPECT_EQ(Head(folder.File("d.dxf.part"), 100), "resto");
    EXPECT_EQ(Head(folder.File("d.dxf"), 3), "  0");
}

// An input script or a file of calls is read only when it is a regular file
// of bounded lines; anything else is refused at once with one line, exit 1.
TEST(HostInvocation, ScriptsAndCallFilesAreReadSafely) {
    TempFolder folder;
    fs::create_directories(folder.File("cartella"));
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
    {
        std::ofstream lunga(folder.File("lunga.txt"), std::ios::binary);
        lunga << "string a\n" << std::string(200 * 1024, 'x') << "\n";
        std::ofstream grande(folder.File("grande.txt"), std::ios::binary);
        grande << std::string(17 * 1024 * 1024, '\n');
    }
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {"/dev/zero", "/dev/zero is not a regular file"},
        {folder.File("fifo"), "fifo is not a regular file"},
        {folder.File("cartella"), "cartella is not a regular file"},
        {folder.File("lunga.txt"), "lunga.txt: line 2 is longer than 65536 bytes: not read"},
        {folder.File("grande.txt"), "grande.txt is larger than 16777216 bytes: not read"},
    };
    for (const auto& c : cases) {
        for (const std::string option : {"--script", "--managed"}) {
            SCOPED_TRACE(option + " " + c.file);
            const auto start = std::chrono::steady_clock::now();
            HostRun run = RunHost(kHost, {"--load", "Gyroform.dll", option, c.file});
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(Contains(run.errors, c.reason)) << run.errors;
            EXPECT_EQ(Lines(run.errors), 1u) << run.errors;
        }
    }
}
