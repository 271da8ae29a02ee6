// Inside the writing of a drawing: the writer of its sections, spread over
// DxfWriter*.cpp by topic (the header and classes, the tables, blocks and
// entities, the objects). Not for code outside the writing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "AcDbDatabase.h"
#include "CarriedObjects.h"
#include "DxfCarriedWriter.h"
#include "DxfSchema.h"
#include "DxfTagWriter.h"

namespace vplat::dxfwrite {

class Writer {
public:
    Writer(const AcDbDatabase* db, std::string& out, std::FILE* file = nullptr)
        : m_db(db), w(out, file), cw(db, w), m_carried(CarriedOf(db)) {
        m_next = db->store().NextHandle();
    }

    // DxfWriter.cpp: the sections in their order.
    void Run();
    bool Flush() { return w.Flush(); }
    // What the file holds in place of what the drawing held.
    std::vector<std::wstring>& Notes() { return w.Notes(); }

private:
    // DxfWriter.cpp: the handles and what is known before writing.
    uint64_t New();
    static uint64_t H(AcDbObjectId id) { return id.stub() ? id.stub()->handle : 0; }

    template <typename T>
    std::vector<T*> Records(AcDbObjectId table) {
        std::vector<T*> out;
        if (auto* t = Peek<AcDbSymbolTable>(table))
            for (AcDbObjectId id : t->recordIds())
                if (auto* r = Peek<T>(id); r && !r->isErased()) out.push_back(r);
        return out;
    }

    bool Written(AcDbObjectId block) const;
    bool GoesWithItsBlock(const DbStub* s) const;
    void Prepare();

    // DxfWriterHeader.cpp
    void Header();
    bool CarriedVariable(std::wstring_view name) const;
    std::map<std::string, size_t> CarriedKindsWithAClass() const;
    void Classes();
    void Class(std::string_view kind, size_t count);

    // DxfWriterTables.cpp
    void TableHead(const char* name, uint64_t h, size_t count);
    void RecordHead(const char* kind, uint64_t h, uint64_t table, const char* sub);
    void Ltype(uint64_t h, std::wstring_view name, const char* description, uint64_t table);
    void Style(uint64_t h, std::wstring_view name, uint64_t table);
    const CarriedTable* CarriedTableOf(const wchar_t* name) const;
    template <typename More>
    void CarriedTableOut(const CarriedTable& t, More more);
    static std::wstring Lower(std::wstring_view s);
    void NamesUsed();
    template <typename Make>
    void Lacking(const std::map<std::wstring, std::wstring>& used, const std::set<std::wstring>& have,
                 std::initializer_list<const wchar_t*> always, uint64_t table, Make make);
    uint64_t Spare();
    void Tables();
    AcDbExtents ModelExtents();

    // DxfWriterEntities.cpp
    bool IsPaper(const AcDbBlockTableRecord* b) const;
    bool InEntitiesSection(const AcDbBlockTableRecord* b) const;
    void Blocks();
    void Entities();
    void EntitiesOf(const AcDbBlockTableRecord* b, bool paper);
    void CarriedEntity(const AcDbCarriedEntity* e, uint64_t owner);
    void XData(const AcDbObject* e);
    void Entity(const AcDbEntity* e, const std::vector<DxfSubclass>& schema, uint64_t owner, bool paper);
    void XDataItem(const DxfTag& t);
    void ViewportGroupsOf(const DxfTags& d);

    // DxfWriterObjects.cpp
    void FindCarriedRoot();
    void LeaveOutOrphans();
    static bool IsDictionary(const AcDbObject* o);
    static uint64_t OwnerOf(const DxfTags& d);
    static bool HasOwnerGroup(const DxfTags& d);
    void Dictionary(const AcDbCarriedObject* o, uint64_t owner);
    bool CarriedObjects();
    void LayoutDictionary(uint64_t root);
    void Objects();
    void Layout(const AcDbLayout* l);

    const AcDbDatabase* m_db;
    TagWriter w;
    CarriedWriter<TagWriter> cw;
    const CarriedStore* m_carried;
    std::map<std::wstring, std::wstring> m_linetypesUsed, m_stylesUsed;  // by name in lower case
    const AcDbCarriedObject* m_root = nullptr;  // the file's root dictionary
    const DbStub* m_layoutDict = nullptr;       // and its layout dictionary
    uint64_t m_next;
    std::vector<AcDbBlockTableRecord*> m_blocks;
    std::unordered_set<const DbStub*> m_writtenBlocks;  // the stubs of m_blocks
    std::vector<AcDbLayout*> m_layouts;
    std::vector<std::pair<uint64_t, uint64_t>> m_blockBegin;
    uint64_t m_hVport = 0, m_hLtype = 0, m_hStyle = 0, m_hView = 0, m_hUcs = 0, m_hDim = 0, m_hVportRec = 0;
    uint64_t m_hByBlock = 0, m_hByLayer = 0, m_hContinuous = 0, m_hStandard = 0, m_hDimStandard = 0;
    uint64_t m_hRoot = 0, m_hGroups = 0, m_hLayoutDict = 0, m_seed = 0;
    std::deque<uint64_t> m_spare;
    std::set<const DbStub*> m_leftOut;  // carried objects whose owner is gone or not written
};

}  // namespace vplat::dxfwrite
