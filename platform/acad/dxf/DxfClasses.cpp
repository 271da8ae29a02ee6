/*
 * Holds the fixed CLASSES entries for the host's own object and entity kinds and finds one by the
 * kind's name in the file. Each entry pairs the kind with its class name, the application that
 * declares it, its proxy flags and whether it is an entity. The table is read-only, and the lookup
 * returns a pointer into it that stays valid for the whole program.
 */
#include "DxfClasses.h"

namespace vplat {

namespace {
// Application names (group 3) shared by many entries below.
constexpr std::string_view kDbx = "ObjectDBX Classes";
constexpr std::string_view kScene = "SCENEOE";
constexpr std::string_view kImages = "ISM";
}  // namespace

// The classes of the CAD host's own kinds, with the values its files give
// them. A file of another tool may hold these kinds without their entries
// (some DXF libraries write none for the placeholder, the mesh or the
// multileader): they are read all the same, and the save declares them.
const DxfClass* ClassOfKind(std::string_view kind) {
    // A function-local static array, built once on first call; objects come first (entity false),
    // then entities (entity true), which the order does not otherwise affect.
    static const DxfClass kClasses[] = {
        {"LAYOUT", "AcDbLayout", kDbx, 0, false},
        // objects
        {"ACDBPLACEHOLDER", "AcDbPlaceHolder", kDbx, 0, false},
        {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", kDbx, 0, false},
        {"DICTIONARYVAR", "AcDbDictionaryVar", kDbx, 0, false},
        {"MLEADERSTYLE", "AcDbMLeaderStyle", "ACDB_MLEADERSTYLE_CLASS", 4095, false},
        {"MATERIAL", "AcDbMaterial", kDbx, 1153, false},
        {"VISUALSTYLE", "AcDbVisualStyle", kDbx, 4095, false},
        {"SCALE", "AcDbScale", kDbx, 1153, false},
        {"TABLESTYLE", "AcDbTableStyle", kDbx, 4095, false},
        {"CELLSTYLEMAP", "AcDbCellStyleMap", kDbx, 1152, false},
        {"SUN", "AcDbSun", kScene, 1153, false},
        {"IMAGEDEF", "AcDbRasterImageDef", kImages, 0, false},
        {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", kImages, 1, false},
        {"RASTERVARIABLES", "AcDbRasterVariables", kImages, 0, false},
        {"PDFDEFINITION", "AcDbPdfDefinition", kDbx, 1153, false},
        {"SORTENTSTABLE", "AcDbSortentsTable", kDbx, 0, false},
        {"FIELD", "AcDbField", kDbx, 1152, false},
        {"FIELDLIST", "AcDbFieldList", kDbx, 1152, false},
        {"IDBUFFER", "AcDbIdBuffer", kDbx, 0, false},
        {"SPATIAL_FILTER", "AcDbSpatialFilter", kDbx, 0, false},
        {"SPATIAL_INDEX", "AcDbSpatialIndex", kDbx, 0, false},
        {"LAYER_INDEX", "AcDbLayerIndex", kDbx, 0, false},
        {"PLOTSETTINGS", "AcDbPlotSettings", kDbx, 0, false},
        {"GEODATA", "AcDbGeoData", kDbx, 4095, false},
        {"TABLEGEOMETRY", "AcDbTableGeometry", kDbx, 1152, false},
        {"TABLECONTENT", "AcDbTableContent", kDbx, 1152, false},
        {"ACDBSECTIONVIEWSTYLE", "AcDbSectionViewStyle", kDbx, 1025, false},
        {"ACDBDETAILVIEWSTYLE", "AcDbDetailViewStyle", kDbx, 1025, false},
        // entities
        {"MESH", "AcDbSubDMesh", kDbx, 0, true},
        {"MULTILEADER", "AcDbMLeader", "ACDB_MLEADER_CLASS", 1025, true},
        {"HELIX", "AcDbHelix", kDbx, 4095, true},
        {"IMAGE", "AcDbRasterImage", kImages, 2175, true},
        {"PDFUNDERLAY", "AcDbPdfReference", kDbx, 4095, true},
        {"ARC_DIMENSION", "AcDbArcDimension", kDbx, 1025, true},
        {"ACAD_TABLE", "AcDbTable", kDbx, 1025, true},
        {"LIGHT", "AcDbLight", kScene, 1025, true},
        {"PLANESURFACE", "AcDbPlaneSurface", kDbx, 4095, true},
        {"EXTRUDEDSURFACE", "AcDbExtrudedSurface", kDbx, 0, true},
        {"LOFTEDSURFACE", "AcDbLoftedSurface", kDbx, 0, true},
        {"REVOLVEDSURFACE", "AcDbRevolvedSurface", kDbx, 0, true},
        {"SWEPTSURFACE", "AcDbSweptSurface", kDbx, 0, true},
    };
    // A linear scan comparing names exactly, so case matters: "LAYOUT" finds the first entry while
    // "layout" finds nothing.
    for (const DxfClass& c : kClasses)
        if (c.name == kind) return &c;
    // Null for every kind absent from the table, DICTIONARY and LINE among them.
    return nullptr;
}

}  // namespace vplat
