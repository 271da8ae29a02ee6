// Drawings of many blocks and layouts, built as the sheet commands build
// them, at 100, 1 000 and 10 000 of each:
// - AnonymousBlocks/N: N sheet-outline blocks named "*X", each with its
//   rectangle, and a reference of each in model space.
// - Layouts/N: N layouts, each made current and given a viewport in
//   "*Paper_Space", the block table looked up by name every time.
// The cost of each should grow with N, not faster. For callgrind, collect
// only the building: --toggle-collect=*Measured*.
#include <benchmark/benchmark.h>

#include <arx.h>

#include <string>

namespace {

AcDbObjectId Outline(AcDbDatabase* db, AcDbBlockTable* bt) {
    auto* rec = new AcDbBlockTableRecord;
    rec->setName(L"*X");
    AcDbObjectId id;
    if (bt->add(id, rec) != Acad::eOk) {
        delete rec;
        return id;
    }
    AcGePoint3dArray pts;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {210.0, 0.0}, {210.0, 148.5}, {0.0, 148.5}})
        pts.append(AcGePoint3d(x, y, 0));
    auto* pl = new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 0, true);
    rec->appendAcDbEntity(pl);
    pl->close();
    rec->close();
    (void)db;
    return id;
}

__attribute__((noinline)) size_t MeasuredAnonymousBlocks(int n) {
    AcDbDatabase db;
    AcDbBlockTable* bt = nullptr;
    db.getBlockTable(bt, AcDb::kForWrite);
    AcDbBlockTableRecord* model = nullptr;
    bt->getAt(ACDB_MODEL_SPACE, model, AcDb::kForWrite);
    for (int i = 0; i < n; ++i) {
        AcDbObjectId block = Outline(&db, bt);
        auto* ref = new AcDbBlockReference(AcGePoint3d(i * 250.0, 0, 0), block);
        model->appendAcDbEntity(ref);
        ref->close();
    }
    model->close();
    bt->close();
    return bt->recordIds().size();
}

__attribute__((noinline)) size_t MeasuredLayouts(int n) {
    AcDbDatabase db;
    for (int i = 0; i < n; ++i) {
        std::wstring name = L"T" + std::to_wstring(i * 200);
        if (vplat::AddLayout(&db, name) != 1 || !vplat::SetCurrentLayout(&db, name)) return 0;
        AcDbBlockTable* bt = nullptr;
        db.getBlockTable(bt, AcDb::kForRead);
        AcDbBlockTableRecord* paper = nullptr;
        bt->getAt(ACDB_PAPER_SPACE, paper, AcDb::kForWrite);
        bt->close();
        auto* vp = new AcDbViewport;
        vp->setWidth(420);
        vp->setHeight(297);
        vp->setCenterPoint(AcGePoint3d(210, 148.5, 0));
        paper->appendAcDbEntity(vp);
        vp->setOn();
        vp->close();
        paper->close();
    }
    return db.store().layouts.size();
}

void AnonymousBlocks(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(MeasuredAnonymousBlocks(static_cast<int>(state.range(0))));
}

void Layouts(benchmark::State& state) {
    for (auto _ : state)
        if (MeasuredLayouts(static_cast<int>(state.range(0))) == 0) state.SkipWithError("a layout was refused");
}

}  // namespace

BENCHMARK(AnonymousBlocks)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Layouts)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
