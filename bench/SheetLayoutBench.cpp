// The sheet-layout command on a winding road of 5, 50 and 200 km, with a
// vertex every 20 m and an outline every 190 m along it (420 x 297 at 1:500,
// turned along the road): the cost per sheet should stay the same. For
// callgrind, collect only the command: --toggle-collect=*MeasuredDisTr*.
// SheetPdf/N: one sheet of the road of N km (1, 50, 200), with a tick and
// its chainage every 20 m, drawn alone into a PDF page: its size and cost
// should not depend on the road's length (--toggle-collect=*MeasuredSheetPdf*).
// AllSheetsPdf/N: every sheet of the road of N km (5, 50, 200) into one PDF:
// the cost should grow with the sheets (--toggle-collect=*MeasuredAllSheetsPdf*).
#include <benchmark/benchmark.h>

#include <afx.h>
#include <arx.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "CGestoreTavole.h"
#include "DatiPoli.h"
#include "DrawingRender.h"
#include "HostScript.h"
#include "HostText.h"
#include "ICTRACCIATO.h"
#include "WinResource.h"

extern "C" const vplat::ResourceTable vplatResourceSection;

namespace {

const HMODULE kSheetor = reinterpret_cast<HMODULE>(0x5E00);

// The road: straights and gentle arcs both ways, swinging about the x axis.
datipoli* Strada(double km) {
    datipoli *testa = nullptr, *coda = nullptr;
    const int vertici = static_cast<int>(km * 1000 / 20) + 1;
    for (int i = 0; i < vertici; ++i) {
        ads_point p = {i * 20.0, 40 * std::sin(i / 30.0), 0};
        AggpuntoDATIPOLI(p, i % 4 == 1 ? 0.01 : (i % 4 == 3 ? -0.01 : 0), &testa, &coda);
    }
    return testa;
}

// The drawing with its road and outlines; the script that answers the
// command (alignment, prefix, every outline, no profile, no title block).
struct Progetto {
    explicit Progetto(double km, bool conTacche = false) {
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        datipoli* asse = Strada(km);
        ICTRACCIATO* t = ICTRACCIATO_Constructor::Alloca(asse, 0);
        t->disegna(L"QV-TRACCIATI");
        risposte = L"entsel " + t->Entita().handle().text() + L"\nstring T\nselect";
        ICTRACCIATO_Costructor::Libera(&t, 1);
        CGestoreTavole g;
        g.m_pDb = &db;
        const double w = 420 * 500 / 1000.0, h = 297 * 500 / 1000.0;
        for (double prog = 10; prog < km * 1000 - w; prog += 190) {
            ads_point p;
            double dir = 0;
            if (XYdaProgsuDatiPoli(asse, prog, p, &dir) != 0) break;
            // The outline's left edge across the road at that chainage.
            ads_point base = {p[X] + std::sin(dir) * h / 2, p[Y] - std::cos(dir) * h / 2, 0};
            g.CreaBloccoContorno(base, w, h, 500);
            AcDbBlockTableRecord* model = nullptr;
            AcDbBlockTable* bt = nullptr;
            db.getBlockTable(bt, AcDb::kForRead);
            bt->getAt(ACDB_MODEL_SPACE, model, AcDb::kForRead);
            bt->close();
            AcDbObjectId ref = model->entityIds().back();
            model->close();
            AcDbBlockReference* r = nullptr;
            if (acdbOpenObject(r, ref, AcDb::kForWrite) == Acad::eOk) {
                r->setRotation(dir);
                r->close();
            }
            risposte += L" " + ref.handle().text();
            ++fogli;
        }
        if (conTacche) {
            AcDbBlockTableRecord* model = nullptr;
            AcDbBlockTable* bt = nullptr;
            db.getBlockTable(bt, AcDb::kForRead);
            bt->getAt(ACDB_MODEL_SPACE, model, AcDb::kForWrite);
            bt->close();
            for (double prog = 0; prog < km * 1000; prog += 20) {
                ads_point p;
                double dir = 0;
                if (XYdaProgsuDatiPoli(asse, prog, p, &dir) != 0) break;
                const AcGeVector3d n(-std::sin(dir), std::cos(dir), 0);
                const AcGePoint3d c(p[X], p[Y], 0);
                auto* tacca = new AcDbLine(c - n * 3, c + n * 3);
                model->appendAcDbEntity(tacca);
                tacca->close();
                wchar_t testo[32];
                std::swprintf(testo, 32, L"%d+%03d", static_cast<int>(prog / 1000), static_cast<int>(prog) % 1000);
                auto* t = new AcDbText(c + n * 4, testo, AcDbObjectId::kNull, 2, dir + M_PI / 2);
                model->appendAcDbEntity(t);
                t->close();
            }
            model->close();
        }
        LiberaDATIPOLI(&asse);
        risposte += L"\nstring <enter>\nopenfile <cancel>\nint 10\nint 20\n";
    }
    ~Progetto() { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }
    AcDbDatabase db;
    std::wstring risposte;
    int fogli = 0;
};

// The whole sheet-layout set-up, the command run outside the measure.
void Ambiente() {
    vplat::Modules::SetHostPath(VORTANA_BIN "/vortana-cad");
    vplat::Modules::SetSearchFolder(VORTANA_BIN);
    vplat::Resources::Register(kSheetor, &vplatResourceSection);
    AfxSetResourceHandle(kSheetor);
    std::wstring error;
    vplat::SysVars::SetFromText(L"USERS1", L"QV-PX", &error);
    vplat::LispSymbols::SetText(L"qv-cpath", vplat::ToWindowsPath(VORTANA_BIN "/"));
}

__attribute__((noinline)) int MeasuredDisTr(AcDbDatabase* db) {
    CGestoreTavole g;
    g.m_pDb = db;
    return g.DisegnaTavole();
}

// The road laid out on its sheets, as the command lays it out.
bool Disposto(Progetto& progetto) {
    std::wstring error;
    vplat::Script::Get().Clear();
    return vplat::Script::Get().Load(progetto.risposte, &error) && MeasuredDisTr(&progetto.db) == 0;
}

// A file of that name in the temporary folder.
std::string TemporaryFile(const char* name) {
    const char* t = std::getenv("TMPDIR");
    return std::string(t && *t ? t : "/tmp") + name;
}

void DisTr(benchmark::State& state) {
    Ambiente();
    std::wstring error;
    int fogli = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Progetto progetto(static_cast<double>(state.range(0)));
        vplat::Script::Get().Clear();
        if (!vplat::Script::Get().Load(progetto.risposte, &error)) state.SkipWithError("the script does not load");
        state.ResumeTiming();
        if (MeasuredDisTr(&progetto.db) != 0 || !vplat::Script::Get().Mismatches().empty())
            state.SkipWithError("the command stopped");
        state.PauseTiming();
        fogli = static_cast<int>(progetto.db.store().layouts.size()) - 2;
        if (fogli != progetto.fogli) state.SkipWithError("an outline was not laid out");
        state.ResumeTiming();
    }
    state.counters["sheets"] = fogli;
}

__attribute__((noinline)) bool MeasuredSheetPdf(const std::string& path, AcDbDatabase* db, const std::wstring& layout) {
    vplat::RenderOptions o;
    o.width = 1190, o.height = 842;
    o.layout = layout;
    return vplat::RenderDrawingPdf(path, db, {o}, nullptr);
}

void SheetPdf(benchmark::State& state) {
    Ambiente();
    Progetto progetto(static_cast<double>(state.range(0)), true);
    if (!Disposto(progetto)) state.SkipWithError("the command stopped");
    // The sheet of the first kilometre's middle.
    const std::vector<std::wstring> fogli = vplat::PaperLayoutNames(&progetto.db);
    const std::wstring foglio = fogli.size() > 3 ? fogli[3] : fogli.back();
    const std::string path = TemporaryFile("/vortana_bench_sheet.pdf");
    for (auto _ : state)
        if (!MeasuredSheetPdf(path, &progetto.db, foglio)) state.SkipWithError("the page was not drawn");
    struct stat st {};
    stat(path.c_str(), &st);
    state.counters["page_bytes"] = static_cast<double>(st.st_size);
    state.counters["sheets"] = static_cast<double>(fogli.size() - 1);
}

__attribute__((noinline)) bool MeasuredAllSheetsPdf(const std::string& path, AcDbDatabase* db,
                                                    const std::vector<std::wstring>& layouts) {
    std::vector<vplat::RenderOptions> pages;
    for (const std::wstring& l : layouts) {
        pages.emplace_back();
        pages.back().width = 1190, pages.back().height = 842;
        pages.back().layout = l;
    }
    return vplat::RenderDrawingPdf(path, db, pages, nullptr);
}

// Every sheet of the road into one PDF: the cost should grow with the sheets.
void AllSheetsPdf(benchmark::State& state) {
    Ambiente();
    Progetto progetto(static_cast<double>(state.range(0)), true);
    if (!Disposto(progetto)) state.SkipWithError("the command stopped");
    std::vector<std::wstring> fogli = vplat::PaperLayoutNames(&progetto.db);
    fogli.erase(fogli.begin());  // Layout1, empty
    const std::string path = TemporaryFile("/vortana_bench_sheets.pdf");
    for (auto _ : state)
        if (!MeasuredAllSheetsPdf(path, &progetto.db, fogli)) state.SkipWithError("the pages were not drawn");
    struct stat st {};
    stat(path.c_str(), &st);
    state.counters["pdf_bytes"] = static_cast<double>(st.st_size);
    state.counters["sheets"] = static_cast<double>(fogli.size());
}

}  // namespace

BENCHMARK(AllSheetsPdf)->Arg(5)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SheetPdf)->Arg(1)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(DisTr)->Arg(5)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
