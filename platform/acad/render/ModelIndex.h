// Model space boxed entity by entity for the viewports of paper space: a
// viewport draws only the entities that may show in its window, found
// through a grid over model space, so that its cost and its page's size
// follow what it shows and not the whole drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "AcDbBlockReference.h"
#include "AcDbPolylines.h"
#include "AcDbSymbolTables.h"

namespace vplat {

class ModelIndex {
public:
    // The entities of model space as they are now; the drawing must not
    // change while the index is used.
    explicit ModelIndex(const AcDbBlockTableRecord* model);

    // The entities, in model space's order, that may draw inside the paper
    // rectangle (x0, y0)-(x1, y1) of a viewport whose model-to-paper
    // transform is `modelToPaper`. An entity whose reach is unknown is
    // always among them.
    // A long polyline among them comes cut: the pieces of it whose segments
    // meet the window, each an open line string of its vertices.
    struct Shown {
        AcDbObjectId id;
        bool cut = false;
        std::vector<std::vector<PolyVertex>> pieces;
    };
    std::vector<Shown> Within(const AcGeMatrix3d& modelToPaper, double x0, double y0, double x1, double y1) const;

    // For tests: false makes every viewport draw every entity of model
    // space whole again.
    static void SetEnabled(bool on);
    static bool Enabled();

private:
    struct Box {
        double x0, y0, x1, y1;
        bool Meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
    };
    // A polyline of many vertices, its segments boxed in a tree of runs.
    struct LongLine {
        std::vector<PolyVertex> vs;
        bool closed = false;
        std::vector<Box> segments;
        struct Node {
            Box box;
            size_t from, to;  // segments [from, to)
            int left = -1, right = -1;
        };
        std::vector<Node> tree;
        int Build(size_t from, size_t to);
        std::vector<std::vector<PolyVertex>> Pieces(const Box& window) const;
    };
    struct Cells {
        int x0, y0, x1, y1;
    };
    Cells CellsOf(const Box& b) const;

    std::vector<AcDbObjectId> m_ids;  // model space's live entities, in order
    std::vector<Box> m_boxes;         // their reach in model space
    std::vector<std::unique_ptr<LongLine>> m_long;  // by entity, null for all but long polylines
    std::vector<uint32_t> m_always;   // entities of unknown reach
    std::vector<uint32_t> m_large;    // entities over too many cells
    double m_gx = 0, m_gy = 0, m_cell = 1;
    int m_nx = 0, m_ny = 0;
    std::vector<std::vector<uint32_t>> m_cells;
};

}  // namespace vplat
