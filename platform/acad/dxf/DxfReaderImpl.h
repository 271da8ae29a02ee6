// Inside the reading of a drawing: the reader of its objects, one at a time,
// into the database. Its work is spread over DxfReader*.cpp by topic (the
// header variables, the tables, blocks and entities, extended data, the
// objects and the kinds carried through, the groups of one record). Not for
// code outside the reading.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AcDbDatabase.h"
#include "CarriedObjects.h"
#include "DxfCursor.h"
#include "DxfReading.h"
#include "DxfSchema.h"
#include "DxfText.h"

namespace vplat::dxfread {

// The flags of a BLOCK that make it an external reference: attached (4),
// overlaid (8), dependent on its drawing (16), resolved (32).
constexpr int64_t kXrefFlags = 4 | 8 | 16 | 32;

// Whether a block's name is that of a layout's block: "*Model_Space", or
// "*Paper_Space" with or without a number (the case aside).
inline bool IsPaperSpaceBlockName(const std::wstring& name) {
    return name.size() >= 12 && EqualNoCase(name.substr(0, 12), ACDB_PAPER_SPACE);
}
inline bool IsLayoutBlockName(const std::wstring& name) {
    return EqualNoCase(name, ACDB_MODEL_SPACE) || IsPaperSpaceBlockName(name);
}

// The code a group is given once it has been read as part of a point.
constexpr int kTaken = -1;

// One object of the file: its kind and its groups up to the next 0.
struct Record {
    std::string_view kind;
    size_t begin, end;  // token range after the 0
    int line;
};

class Reader {
public:
    explicit Reader(AcDbDatabase* db) : m_db(db) {}
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    // An entity still being read when a bad group stops the reading.
    ~Reader() { delete m_pending; }

    // DxfReader.cpp: the passes over the file, and what is done at its end.
    void Run(const DxfSource& source, const std::function<void()>& betweenPasses);
    void SameHeader(const FileShape& shape, size_t& at) const;
    [[noreturn]] static void NoEndsec(std::string_view section, int line);

    const std::vector<std::wstring>& Repairs() const { return m_repairs; }
    std::vector<std::wstring> Skipped() const;

private:
    // DxfReaderEntities.cpp:
    // The subclass of an entity's groups being read: the codes the model
    // reads under its marker (under none, in older files: every code the kind
    // keeps).
    // A kind's codes by subclass marker (the codes of every subclass of that
    // marker together), made once per kind.
    struct MarkerCodes {
        std::string_view marker;
        std::vector<int> codes;
    };
    using MarkerCache = std::vector<std::pair<const std::vector<DxfSubclass>*, std::vector<MarkerCodes>>>;
    static const std::vector<MarkerCodes>& CodesByMarker(MarkerCache& made, const std::vector<DxfSubclass>* schema);

    struct Subclass {
        const std::vector<DxfSubclass>* schema = nullptr;
        bool known = false;  // a marker was read
        std::string_view marker;
        const std::vector<int>* codes = nullptr;  // kept under the marker
        MarkerCache cache;                        // of this reading

        bool embedded = false;  // after 101: an object embedded in this one (the text of an attribute of several lines)

        void Reset(const std::vector<DxfSubclass>* s);
        void Enter(std::string_view m);
        bool Keeps(int code) const;
        std::string_view Implied(int code) const;
    };

    // Extended data of one entity as it is read: the application whose items
    // come, and the braces its items have opened.
    struct XDataReading {
        AcDbObject* o;
        bool dropping = false;  // items of an application without a name
        int depth = 0;
        int line = 0;           // the line of the application's name
    };

    struct LayoutRec {
        std::wstring name;
        int tab;
        uint64_t block, handle;
    };

    // DxfReader.cpp
    void Finish();
    void MakeLayout(const std::wstring& name, AcDbObjectId block, int tab, uint64_t handle);

    // DxfReaderGroups.cpp: the groups of one record, read, carried or checked.
    std::wstring Text(const Tok& t);
    DxfTag RawTag(const Tok& t);
    size_t RawInto(const Record& r, size_t i, DxfTags& out);
    DxfTags RawGroups(const Record& r);
    static DxfTags LastXData(DxfTags in);
    uint64_t HandleOf(const Record& r);
    bool FindGroup(const Record& r, int code) const;
    std::wstring Group(const Record& r, int code);
    std::wstring Name(const Record& r, SymbolTable table);
    int64_t GroupInt(const Record& r, int code, int64_t fallback);
    static void CheckBinary(const Tok& t);
    static bool HoldsReal(int code);
    void CheckReals(const Record& r) const;
    static void CheckName(const std::wstring& name, int line, SymbolTable table);
    void Repaired(int line, const std::wstring& what);
    size_t ReadPoint(const Record& r, size_t i, double p[3]);
    size_t ReadTag(const Record& r, size_t i, DxfTag& tag);

    // DxfReaderHeader.cpp
    static bool IsVariableName(std::string_view v);
    void Header(const Record& r);
    void Setup(const FileShape& shape);

    // DxfReaderTables.cpp
    template <typename R>
    AcDbObjectId AddRecord(AcDbObjectId table, R* rec, const std::wstring& name, uint64_t handle);
    AcDbObjectId BlockNamed(const std::wstring& name);
    template <typename Kept>
    void RecordExtras(const Record& r, AcDbObject* o, const wchar_t* marker, Kept kept);
    void TableRecord(const Record& r);

    // DxfReaderEntities.cpp
    void BlockRecord(const Record& r);
    void EntityRecord(const Record& r, int inBlock);
    void FinishPending();
    void Skip(const Record& r);
    static void NormaliseLw(DxfTags& d);
    void Groups(const Record& r, AcDbObject* o, uint64_t* owner, bool* paper, std::wstring* blockName);
    void CarriedGroups(const Record& r, AcDbCarriedEntity* o, uint64_t* owner, bool* paper);

    // DxfReaderXData.cpp
    void NoteApplications(const Record& r);
    void XDataApplication(XDataReading& x, const Record& r, size_t i);
    void CutXDataText(const Tok& t, DxfTag& tag);
    void XDataItem(XDataReading& x, const Tok& t, DxfTag tag);
    void CloseXData(XDataReading& x, int line);

    // DxfReaderObjects.cpp: the OBJECTS section and the kinds carried through.
    static bool IsKindName(std::string_view k);
    static bool PlainKind(std::string_view k);
    static bool CarriedEntityKind(std::string_view k);
    static bool CarriedObjectKind(std::string_view k);
    bool Declared(std::string_view kind) const;
    std::string_view MarkerOfAKeptKind(const Record& r) const;
    AcDbObjectId CarryObject(const Record& r);
    void ObjectRecord(const Record& r);

    std::vector<Tok> m_t;  // the groups of the object being read, its 0 first
    AcDbDatabase* m_db;
    std::string m_version = "AC1015";
    std::string m_clayer;
    int m_clayerLine = 0;
    bool m_utf8 = false;
    std::string m_codePage;
    int m_codePageLine = 0;
    dxfread::TextDecoder m_decoder;
    int m_badTextLine = 0;  // the last line whose text was reported
    bool m_tilemode = true;
    int64_t m_insunits = 0;
    uint64_t m_seed = 0;
    AcDbObjectId m_block;
    AcDbEntity* m_pending = nullptr;
    AcDbObjectId m_pendingBlock;
    VertexOwner* m_pendingList = nullptr;
    AcDbCarriedEntity* m_pendingCarried = nullptr;
    AcDbObject* m_lastCarried = nullptr;  // what the record before was carried as
    Subclass m_sub;
    std::vector<std::pair<AcDbBlockReference*, std::wstring>> m_refNames;
    std::map<const AcDbBlockReference*, int> m_refLines;
    std::map<std::wstring, int> m_xdataApps;  // with the line that first names each
    std::vector<std::wstring> m_repairs;
    int m_pendingLine = 0;
    std::wstring m_pendingKind;
    std::map<DbStub*, uint64_t> m_blockLayoutHandle;
    std::set<DbStub*> m_entitiesOwnerReported;  // blocks named owners of entities they cannot own
    bool m_oldLinesReported = false;            // a 3DLINE read as LINE was reported
    std::unordered_map<const DbStub*, int> m_objectLines;  // the line of each object of OBJECTS carried
    DbStub* m_lastOwner = nullptr;              // the block last named the owner of an entity of ENTITIES
    bool m_lastOwnerIsLayout = false;           // and whether it is a layout's
    std::vector<LayoutRec> m_layouts;
    std::map<std::string, int> m_skipped;
    DxfTags m_groups;
    std::wstring m_kind;
    std::wstring m_table;  // the table being read
    std::string_view m_extraMarker;  // the subclass of the last group carried
    // The last layer name found good (never a real value at first), a copy:
    // the text it was read from moves on.
    std::string m_checkedLayer{"\n"};
};

}  // namespace vplat::dxfread
