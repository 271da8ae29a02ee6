// Open and save of a drawing holding one long polyline, lightweight or
// old-style, at 4 000, 40 000 and 400 000 vertices; the peak memory of a
// process that only opens it.
#include <benchmark/benchmark.h>

#include <arx.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "DxfFile.h"
#include "OpenPeak.h"

namespace {

std::string Dir() {
    const char* t = std::getenv("TMPDIR");
    return std::string(t && *t ? t : "/tmp") + "/vortana_bench_";
}

// A road-like zigzag with every fourth segment an arc.
AcGePoint2d Vertex(int i) { return AcGePoint2d(i * 2.5, (i % 2) * 1.25); }
double Bulge(int i) { return i % 4 == 1 ? 0.2 : 0.0; }

// The drawing file with one polyline of that many vertices.
const std::string& File(bool lightweight, int vertices) {
    static std::map<std::pair<bool, int>, std::string> files;
    std::string& path = files[{lightweight, vertices}];
    if (!path.empty()) return path;
    path = Dir() + (lightweight ? "lwpolyline" : "polyline") + std::to_string(vertices) + ".dxf";
    AcDbDatabase db;
    AcDbBlockTable* bt = nullptr;
    db.getBlockTable(bt, AcDb::kForRead);
    AcDbBlockTableRecord* model = nullptr;
    bt->getAt(ACDB_MODEL_SPACE, model, AcDb::kForWrite);
    bt->close();
    AcDbEntity* e = nullptr;
    if (lightweight) {
        // Filled tag by tag: the file is what is measured, not the building.
        auto* lw = new AcDbPolyline;
        for (int i = 0; i < vertices; ++i) {
            lw->data().push_back(vplat::DxfTag::Point(10, Vertex(i).x, Vertex(i).y, 0));
            lw->data().push_back(vplat::DxfTag::Real(42, Bulge(i)));
        }
        vplat::SetTag(lw->data(), vplat::DxfTag::Int(90, vertices));
        e = lw;
    } else {
        AcGePoint3dArray pts;
        AcGeDoubleArray bulges;
        for (int i = 0; i < vertices; ++i) {
            pts.append(AcGePoint3d(Vertex(i).x, Vertex(i).y, 0));
            bulges.append(Bulge(i));
        }
        e = new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 0, false, 0, 0, &bulges);
    }
    model->appendAcDbEntity(e);
    e->close();
    model->close();
    vplat::WriteDxfFile(path, &db, nullptr);
    return path;
}

// What is measured, on its own for callgrind's --toggle-collect=MeasuredOpenSave.
__attribute__((noinline)) bool MeasuredOpenSave(const std::string& path, const std::string& out) {
    AcDbDatabase db(false);
    return vplat::ReadDxfFile(path, &db, nullptr) && vplat::WriteDxfFile(out, &db, nullptr);
}

void OpenSave(benchmark::State& state, bool lightweight) {
    const int n = static_cast<int>(state.range(0));
    const std::string& path = File(lightweight, n);
    const std::string out = Dir() + "long_saved.dxf";
    for (auto _ : state)
        if (!MeasuredOpenSave(path, out)) state.SkipWithError("open or save failed");
    state.counters["vertices"] = n;
}

void LwPolylineOpenSave(benchmark::State& state) { OpenSave(state, true); }
void PolylineOpenSave(benchmark::State& state) { OpenSave(state, false); }

// The peak resident memory of a fresh process that opens the file.
void OpenPeakMemory(benchmark::State& state, bool lightweight) {
    const std::string& path = File(lightweight, static_cast<int>(state.range(0)));
    long peak = -1;
    for (auto _ : state) {
        double ms = -1;
        const long kb = OpenInFreshProcess(path, &ms);
        if (kb < 0) state.SkipWithError("the opening process failed");
        peak = std::max(peak, kb);
        state.SetIterationTime(ms > 0 ? ms / 1000 : 0);
    }
    state.counters["peak_MiB"] = peak / 1024.0;
}

void LwPolylineOpenPeak(benchmark::State& state) { OpenPeakMemory(state, true); }
void PolylineOpenPeak(benchmark::State& state) { OpenPeakMemory(state, false); }

}  // namespace

BENCHMARK(LwPolylineOpenSave)->Arg(4000)->Arg(40000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PolylineOpenSave)->Arg(4000)->Arg(40000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LwPolylineOpenPeak)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(PolylineOpenPeak)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

int main(int argc, char** argv) {
    RunAsOpenOnlyProcess();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
