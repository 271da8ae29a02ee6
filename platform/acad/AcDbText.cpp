/*
 * Text, attribute and attribute-definition entities keep each property as a DXF group in m_data:
 * 10 position, 11 alignment point, 40 height, 1 text, 50 rotation, 72 and the verticalCode() group
 * for justification, 70 flags, 73 field length and 41 width factor, with 2 tag and 3 prompt for
 * attributes. Getters read a group and fall back to a default when it is absent. Setters go
 * through WRITE_GUARD, so the entity must be open for write, and then set or add the group.
 * setAttributeFromBlock fills an attribute from a definition through a block reference's matrix,
 * including the multi-line text a definition may carry in m_extra.
 */
#include "AcDbText.h"

#include <algorithm>
#include <cmath>

using vplat::DxfTag;
using vplat::PointOf;
using vplat::SetPoint;

// Attribute and definition derive from AcDbText, so the text accessors and the group 70 flag
// helpers below serve both.
VPLAT_DB_CLASS_IMPL(AcDbText, AcDbEntity)
VPLAT_DB_CLASS_IMPL(AcDbAttribute, AcDbText)
VPLAT_DB_CLASS_IMPL(AcDbAttributeDefinition, AcDbText)

#define WRITE_GUARD \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite

AcDbText::AcDbText() : AcDbText(AcGePoint3d(), L"") {}

// Groups are pushed in the order 10, 40, 1, 50. A height of zero or less becomes 2.5 and a null
// text becomes empty. The rotation comes in radians, as getGeomExtents feeds it to cos and sin,
// and is stored in degrees.
AcDbText::AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId, double height, double rotation) {
    SetPoint(m_data, 10, position);
    m_data.push_back(DxfTag::Real(40, height > 0 ? height : 2.5));
    m_data.push_back(DxfTag::Text(1, text ? text : L""));
    m_data.push_back(DxfTag::Real(50, vplat::DegreesOf(rotation)));
}

AcGePoint3d AcDbText::position() const { return PointOf(m_data, 10); }

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& p) {
    WRITE_GUARD;
    SetPoint(m_data, 10, p);
    return Acad::eOk;
}

// Without its own group 11 the alignment point is the position, so an unaligned text reports one
// point for both.
AcGePoint3d AcDbText::alignmentPoint() const {
    return vplat::FindTag(m_data, 11) ? PointOf(m_data, 11) : position();
}

Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& p) {
    WRITE_GUARD;
    SetPoint(m_data, 11, p);
    return Acad::eOk;
}

// textString returns a string made by vplat::NewString from group 1. textStringConst points into
// the stored group, or at a literal empty string when the group is missing.
ACHAR* AcDbText::textString() const { return vplat::NewString(vplat::TagText(m_data, 1)); }

const ACHAR* AcDbText::textStringConst() const {
    const DxfTag* t = vplat::FindTag(m_data, 1);
    return t ? t->c_str() : L"";
}

Acad::ErrorStatus AcDbText::setTextString(const ACHAR* text) {
    WRITE_GUARD;
    vplat::SetTag(m_data, DxfTag::Text(1, text ? text : L""));
    return Acad::eOk;
}

double AcDbText::height() const { return vplat::TagReal(m_data, 40); }

Acad::ErrorStatus AcDbText::setHeight(double h) {
    WRITE_GUARD;
    // A zero or negative height gets eInvalidInput and the old height is kept.
    if (h <= 0) return Acad::eInvalidInput;
    vplat::SetTag(m_data, DxfTag::Real(40, h));
    return Acad::eOk;
}

double AcDbText::rotation() const { return vplat::TagAngle(m_data, 50); }

Acad::ErrorStatus AcDbText::setRotation(double r) {
    WRITE_GUARD;
    vplat::SetAngleTag(m_data, 50, r);
    return Acad::eOk;
}

int AcDbText::horizontalMode() const { return static_cast<int>(vplat::TagInt(m_data, 72)); }

Acad::ErrorStatus AcDbText::setHorizontalMode(int mode) {
    WRITE_GUARD;
    vplat::SetTag(m_data, DxfTag::Int(72, mode));
    return Acad::eOk;
}

// The vertical mode's group code comes from verticalCode() rather than a fixed number.
// setAttributeFromBlock writes it to group 74 on the attribute.
int AcDbText::verticalMode() const { return static_cast<int>(vplat::TagInt(m_data, verticalCode())); }

Acad::ErrorStatus AcDbText::setVerticalMode(int mode) {
    WRITE_GUARD;
    vplat::SetTag(m_data, DxfTag::Int(verticalCode(), mode));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& e) const {
    // The fixed text model: each character as wide as 0.6 of the height.
    AcGePoint3d p = position();
    double h = height();
    // Width is 0.6 × height × character count. With height 2.5 and "ABCD" that gives 0.6 × 2.5 × 4
    // = 6.
    double w = 0.6 * h * static_cast<double>(std::wstring(textStringConst()).size());
    double a = rotation();
    // u runs along the baseline and v up the text. The four corners of the turned w by h rectangle
    // are added, so at rotation 0 the example's box runs from the position to position + (6, 2.5,
    // 0).
    AcGeVector3d u(std::cos(a), std::sin(a), 0), v(-std::sin(a), std::cos(a), 0);
    // Resets the extents first, so points already in the caller's box do not widen the result.
    e = AcDbExtents();
    e.addPoint(p);
    e.addPoint(p + u * w);
    e.addPoint(p + v * h);
    e.addPoint(p + u * w + v * h);
    return Acad::eOk;
}

AcDbAttribute::AcDbAttribute() : AcDbAttribute(AcGePoint3d(), L"", L"") {}

AcDbAttribute::AcDbAttribute(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag, AcDbObjectId style)
    : AcDbText(position, text, style) {
    // Attributes append tag (2) and a cleared flag word (70) after the text groups. invisibleFlag
    // and setInvisibleFlag act on this 70.
    m_data.push_back(DxfTag::Text(2, tag ? tag : L""));
    m_data.push_back(DxfTag::Int(70, 0));
}

ACHAR* AcDbAttribute::tag() const { return vplat::NewString(vplat::TagText(m_data, 2)); }

const ACHAR* AcDbAttribute::tagConst() const {
    const DxfTag* t = vplat::FindTag(m_data, 2);
    return t ? t->c_str() : L"";
}

Acad::ErrorStatus AcDbAttribute::setTag(const ACHAR* tag) {
    WRITE_GUARD;
    vplat::SetTag(m_data, DxfTag::Text(2, tag ? tag : L""));
    return Acad::eOk;
}

// Bit 1 of group 70. isConstant reads bit 2 of the same group.
bool AcDbText::invisibleFlag() const { return (vplat::TagInt(m_data, 70) & 1) != 0; }

Acad::ErrorStatus AcDbText::setInvisibleFlag(bool invisible) {
    WRITE_GUARD;
    int64_t f = vplat::TagInt(m_data, 70);
    // Only bit 1 changes: flags of 2 become 3 when set invisible, and go back to 2 when cleared.
    vplat::SetTag(m_data, DxfTag::Int(70, invisible ? (f | 1) : (f & ~int64_t(1))));
    return Acad::eOk;
}

// Group 73, read back by fieldLength on both attribute and definition.
Acad::ErrorStatus AcDbText::setFieldLengthTag(Adesk::UInt16 length) {
    WRITE_GUARD;
    vplat::SetTag(m_data, DxfTag::Int(73, length));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setTextStyle(AcDbObjectId style) {
    WRITE_GUARD;
    m_style = style;
    return Acad::eOk;
}

// Without group 41 the width factor is 1.0.
double AcDbText::widthFactor() const {
    const vplat::DxfTag* t = vplat::FindTag(m_data, 41);
    return t ? t->v()[0] : 1.0;
}

Acad::ErrorStatus AcDbText::setWidthFactor(double factor) {
    WRITE_GUARD;
    // Written as !(factor > 0) so that NaN is refused too, along with zero and negatives.
    if (!(factor > 0)) return Acad::eInvalidInput;
    vplat::SetTag(m_data, DxfTag::Real(41, factor));
    return Acad::eOk;
}

// The stored int64 is cast to UInt16, so a value outside 0..65535 wraps.
Adesk::UInt16 AcDbAttribute::fieldLength() const { return static_cast<Adesk::UInt16>(vplat::TagInt(m_data, 73)); }
Adesk::UInt16 AcDbAttributeDefinition::fieldLength() const {
    return static_cast<Adesk::UInt16>(vplat::TagInt(m_data, 73));
}

Acad::ErrorStatus AcDbAttribute::setAttributeFromBlock(const AcDbAttributeDefinition* def, const AcGeMatrix3d& m) {
    WRITE_GUARD;
    // A null definition is refused before any group changes.
    if (!def) return Acad::eNullObjectPointer;
    AcGePoint3d p = def->position();
    AcGePoint3d a = def->alignmentPoint();
    // The definition's baseline direction goes through the matrix, and atan2 of the result becomes
    // the attribute's rotation. A reference turned 90° gives a definition at 0 a rotation of 90°.
    AcGeVector3d dir(std::cos(def->rotation()), std::sin(def->rotation()), 0);
    dir.transformBy(m);
    // The height grows with the reference's scale across the text.
    AcGeVector3d up(-std::sin(def->rotation()), std::cos(def->rotation()), 0);
    up.transformBy(m);
    // The height is scaled by the XY length of the transformed up vector: height 2.5 under a Y
    // scale of 2 gives 5. If that length comes out 0, the definition's own height is written
    // instead.
    double height = def->height() * std::hypot(up.x, up.y);
    SetPoint(m_data, 10, p.transformBy(m));
    // The alignment point is transformed and set only when the definition holds its own group 11.
    if (vplat::FindTag(def->data(), 11)) SetPoint(m_data, 11, a.transformBy(m));
    vplat::SetTag(m_data, DxfTag::Real(40, height > 0 ? height : def->height()));
    vplat::SetAngleTag(m_data, 50, std::atan2(dir.y, dir.x));
    // Text, tag, both justification modes and the layer are copied as they stand in the
    // definition.
    vplat::SetTag(m_data, DxfTag::Text(1, def->textStringConst()));
    vplat::SetTag(m_data, DxfTag::Text(2, def->tagConst()));
    vplat::SetTag(m_data, DxfTag::Int(72, def->horizontalMode()));
    vplat::SetTag(m_data, DxfTag::Int(74, def->verticalMode()));
    vplat::SetTag(m_data, DxfTag::Text(8, def->layerName()));
    // The definition's text style and width factor.
    for (int code : {7, 41})
        if (const DxfTag* t = vplat::FindTag(def->data(), code)) vplat::SetTag(m_data, *t);
    // A definition of several lines (its text embedded after its own groups)
    // gives the attribute those lines.
    if (const vplat::DxfTags* extra = def->m_extra.get()) {
        // Group 101 marks where embedded text begins in the definition's extra groups. Without
        // one, the attribute's m_extra is left as it was.
        auto embedded = std::find_if(extra->begin(), extra->end(), [](const DxfTag& t) { return t.code == 101; });
        if (embedded != extra->end()) {
            auto start = embedded;
            // The multi-line flag and what follows it belong to the lines.
            for (auto it = extra->begin(); it != embedded; ++it)
                if (it->code == 71) {
                    // Copying starts at the first 71 before the 101 when there is one, otherwise
                    // at the 101 itself.
                    start = it;
                    break;
                }
            // The new extra data opens with a 100 "AcDbAttribute" marker, then the copied groups
            // to the end, and it replaces whatever m_extra held.
            vplat::DxfTags lines{DxfTag::Text(100, L"AcDbAttribute")};
            lines.insert(lines.end(), start, extra->end());
            m_extra = std::make_unique<vplat::DxfTags>(std::move(lines));
        }
    }
    return Acad::eOk;
}

AcDbAttributeDefinition::AcDbAttributeDefinition() : AcDbAttributeDefinition(AcGePoint3d(), L"", L"", L"") {}

AcDbAttributeDefinition::AcDbAttributeDefinition(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                                                 const ACHAR* prompt, AcDbObjectId style)
    : AcDbText(position, text, style) {
    // Definitions append prompt (3), tag (2) and a cleared flag word (70) after the text groups.
    m_data.push_back(DxfTag::Text(3, prompt ? prompt : L""));
    m_data.push_back(DxfTag::Text(2, tag ? tag : L""));
    m_data.push_back(DxfTag::Int(70, 0));
}

ACHAR* AcDbAttributeDefinition::tag() const { return vplat::NewString(vplat::TagText(m_data, 2)); }

const ACHAR* AcDbAttributeDefinition::tagConst() const {
    const DxfTag* t = vplat::FindTag(m_data, 2);
    return t ? t->c_str() : L"";
}

Acad::ErrorStatus AcDbAttributeDefinition::setTag(const ACHAR* tag) {
    WRITE_GUARD;
    vplat::SetTag(m_data, DxfTag::Text(2, tag ? tag : L""));
    return Acad::eOk;
}

ACHAR* AcDbAttributeDefinition::prompt() const { return vplat::NewString(vplat::TagText(m_data, 3)); }

const ACHAR* AcDbAttributeDefinition::promptConst() const {
    const DxfTag* t = vplat::FindTag(m_data, 3);
    return t ? t->c_str() : L"";
}

Acad::ErrorStatus AcDbAttributeDefinition::setPrompt(const ACHAR* prompt) {
    WRITE_GUARD;
    vplat::SetTag(m_data, DxfTag::Text(3, prompt ? prompt : L""));
    return Acad::eOk;
}

// Bit 2 of group 70, beside the invisible bit 1.
bool AcDbAttributeDefinition::isConstant() const { return (vplat::TagInt(m_data, 70) & 2) != 0; }
