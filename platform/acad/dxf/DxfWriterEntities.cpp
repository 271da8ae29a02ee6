// The writing of a drawing, its BLOCKS and ENTITIES sections: each entity
// with its groups, what it owns and its extended data.
#include <cstring>

#include "DxfTextLimit.h"
#include "DxfViewportGroups.h"
#include "DxfWriterImpl.h"
#include "HostText.h"

namespace vplat::dxfwrite {

// A layout block other than model space counts as paper, so its BLOCK and ENDBLK, and each of its
// entities, carry group 67 set to 1.
bool Writer::IsPaper(const AcDbBlockTableRecord* b) const { return b->isLayout() && !EqualNoCase(b->name(), ACDB_MODEL_SPACE); }

// Only model space and the paper space named ACDB_PAPER_SPACE have their entities written in
// ENTITIES; every other block keeps its entities between BLOCK and ENDBLK.
bool Writer::InEntitiesSection(const AcDbBlockTableRecord* b) const {
    return EqualNoCase(b->name(), ACDB_MODEL_SPACE) || EqualNoCase(b->name(), ACDB_PAPER_SPACE);
}

void Writer::Blocks() {
    w.Str(0, "SECTION");
    w.Str(2, "BLOCKS");
    // m_blockBegin was filled in Prepare with one pair of handles per entry of m_blocks, in the
    // same order, so index i gives block i its BLOCK and ENDBLK handles.
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        const AcDbBlockTableRecord* b = m_blocks[i];
        uint64_t bh = H(b->objectId());
        bool paper = IsPaper(b);
        w.Str(0, "BLOCK");
        w.Handle(5, m_blockBegin[i].first);
        w.Handle(330, bh);
        w.Str(100, "AcDbEntity");
        if (paper) w.Int(67, 1);
        w.Str(8, "0");
        w.Str(100, "AcDbBlockBegin");
        w.Str(2, b->name());
        int64_t flags = b->isAnonymous() ? 1 : 0;
        if (b->hasAttributeDefinitions()) flags |= 2;
        // An external reference's own flags, and its drawing's path.
        flags |= TagInt(b->data(), 70);
        w.Int(70, flags);
        AcGePoint3d o = b->origin();
        w.Point(10, asDblArray(o));
        w.Str(3, b->name());
        w.Str(1, b->pathName());
        // The two spaces still get an empty BLOCK and ENDBLK pair here; their contents come in
        // Entities().
        if (!InEntitiesSection(b)) EntitiesOf(b, paper);
        w.Str(0, "ENDBLK");
        w.Handle(5, m_blockBegin[i].second);
        w.Handle(330, bh);
        w.Str(100, "AcDbEntity");
        if (paper) w.Int(67, 1);
        w.Str(8, "0");
        w.Str(100, "AcDbBlockEnd");
    }
    w.Str(0, "ENDSEC");
}

void Writer::Entities() {
    w.Str(0, "SECTION");
    w.Str(2, "ENTITIES");
    for (auto* b : m_blocks)
        if (InEntitiesSection(b)) EntitiesOf(b, IsPaper(b));
    w.Str(0, "ENDSEC");
}

// Erased entities and kinds with no schema are skipped. What an entity owns is written right after
// it, with the entity's handle as owner, and a sequence end is written even when erased.
void Writer::EntitiesOf(const AcDbBlockTableRecord* b, bool paper) {
    std::vector<AcDbObject*> subs;
    for (AcDbObjectId id : b->entityIds()) {
        auto* e = Peek<AcDbEntity>(id);
        if (!e || e->isErased()) continue;
        if (auto* carried = AcDbCarriedEntity::cast(e)) {
            CarriedEntity(carried, H(b->objectId()));
            continue;
        }
        const auto* schema = EntitySchema(e);
        if (!schema) continue;
        Entity(e, *schema, H(b->objectId()), paper);
        subs.clear();
        e->subObjects(subs);
        for (AcDbObject* s : subs) {
            auto* se = AcDbEntity::cast(s);
            if (!se || (se->isErased() && !AcDbSequenceEnd::cast(se))) continue;
            if (const auto* subSchema = EntitySchema(se)) Entity(se, *subSchema, H(e->objectId()), paper);
        }
    }
}

// An entity of a kind the model does not keep, with what it owns.
void Writer::CarriedEntity(const AcDbCarriedEntity* e, uint64_t owner) {
    // Carried entities keep their stored groups. Only the carried objects among what they own are
    // written, each owned by this entity.
    const uint64_t h = H(e->objectId());
    cw.Record(e->dxfName(), e->data(), h, owner, true);
    XData(e);
    std::vector<AcDbObject*> subs;
    e->subObjects(subs);
    for (AcDbObject* s : subs) {
        auto* c = AcDbCarriedEntity::cast(s);
        if (!c) continue;
        cw.Record(c->dxfName(), c->data(), H(c->objectId()), h, true);
        XData(c);
    }
}

void Writer::XData(const AcDbObject* e) {
    for (const XDataGroup& g : e->xdataGroups()) {
        w.Str(1001, g.app);
        for (const DxfTag& t : g.items) XDataItem(t);
    }
}

// An entity without a handle gets a free one from New(). The Extras buckets put the groups the
// schema does not name after the subclass marker they came under, and x.Rest() writes whatever is
// left.
void Writer::Entity(const AcDbEntity* e, const std::vector<DxfSubclass>& schema, uint64_t owner, bool paper) {
    const DxfTags& d = e->data();
    CarriedWriter<TagWriter>::Extras x(cw, ExtraGroups(e));
    w.Str(0, e->dxfName());
    uint64_t h = H(e->objectId());
    if (!h) h = New();
    w.SetObject(h);
    w.Handle(5, h);
    x.Bucket(L"");
    w.Handle(330, owner);
    w.Str(100, "AcDbEntity");
    if (paper) w.Int(67, 1);
    const DxfTag* layer = FindTag(d, 8);
    // A missing layer, or one that is not text, is written as layer 0.
    w.Str(8, layer && layer->kind == DxfTag::Kind::Text ? layer->s() : std::wstring_view(L"0"));
    for (int code : {62, 370, 420})
        if (const DxfTag* t = FindTag(d, code)) w.Tag(*t);
    x.Bucket(L"AcDbEntity");
    auto* ref = AcDbBlockReference::cast(e);
    bool withVertices = AcDb2dPolyline::cast(e) || AcDb3dPolyline::cast(e);
    auto* lw = AcDbPolyline::cast(e);
    bool viewport = AcDbViewport::cast(e);
    for (const DxfSubclass& sub : schema) {
        w.Str(100, sub.marker);
        // A viewport writes its full group list under its marker instead of the schema's codes.
        if (viewport) {
            // Then what the file gave beside them (its visual style, sun,
            // ambient colour, frozen layers ...), under the same marker.
            ViewportGroupsOf(d);
            x.Bucket(L"AcDbViewport");
            continue;
        }
        if (ref) {
            std::vector<AcDbObject*> attrs;
            ref->subObjects(attrs);
            if (!attrs.empty()) w.Int(66, 1);
            auto* block = Peek<AcDbBlockTableRecord>(ref->blockTableRecord());
            w.Str(2, block ? block->name() : std::wstring(L"*Unknown"));
        }
        // Group 66 set to 1 tells a reader that vertices, and then a sequence end, follow the
        // polyline.
        if (withVertices) w.Int(66, 1);
        if (lw) {
            // Vertices keep their order: each point with its widths and bulge.
            w.Int(90, static_cast<int64_t>(lw->numVerts()));
            w.Int(70, TagInt(d, 70));
            for (int code : {43, 38, 39})
                if (const DxfTag* t = FindTag(d, code)) w.Tag(*t);
            // One pass over the data writes each 10 as a point without z, with the 40, 41 and 42
            // groups that follow it, so every vertex keeps its own widths and bulge.
            for (const DxfTag& t : d)
                if (t.code == 10) w.Point(10, t.v(), false);
                else if (t.code == 40 || t.code == 41 || t.code == 42) w.Tag(t);
            if (const DxfTag* t = FindTag(d, 210)) w.Tag(*t);
            x.Bucket(std::wstring(sub.marker, sub.marker + std::strlen(sub.marker)));
            continue;
        }
        for (int code : sub.codes) {
            for (const DxfTag& t : d)
                if (t.code == code) w.Tag(t);
        }
        if (x.Any()) x.Bucket(std::wstring(sub.marker, sub.marker + std::strlen(sub.marker)));
    }
    x.Rest();
    XData(e);
}

// A text of extended data longer than the format allows is cut on a
// whole character, and the cut is said (binary data are no text).
void Writer::XDataItem(const DxfTag& t) {
    // Group 1004 holds binary data and is never cut. Example: 300 characters of two bytes each are
    // 600 bytes, so 127 characters (254 bytes) are kept, because a 128th would make 256.
    if (t.kind != DxfTag::Kind::Text || t.code == 1004 || Utf8Size(t.s()) <= kXDataTextBytes) {
        w.Tag(t);
        return;
    }
    std::wstring_view cut = CutToUtf8Bytes(t.s(), kXDataTextBytes);
    w.Note(L"group " + std::to_wstring(t.code) + L": a text of " + std::to_wstring(Utf8Size(t.s())) +
           L" bytes cut to " + std::to_wstring(Utf8Size(cut)) + L" (at most " + std::to_wstring(kXDataTextBytes) +
           L")");
    w.Str(t.code, cut);
}

// Every group a viewport carries, in its order: the drawing's value, or
// the one of a viewport that never set it.
void Writer::ViewportGroupsOf(const DxfTags& d) {
    for (const ViewportGroup& g : ViewportGroups()) {
        // Releases are compared as strings: a group first carried in "AC1024" is skipped, and one
        // from "AC1021" is written.
        if (g.since > kWrittenRelease) continue;
        const DxfTag* t = FindTag(d, g.value.code);
        // The first matching group of the drawing wins; with no 42, the lens length is written as
        // 50.
        const DxfTag& v = t ? *t : g.value;
        if (g.plane) w.Point(v.code, v.v(), false);
        else w.Tag(v);
    }
}

}  // namespace vplat::dxfwrite
