// The writing of a drawing as DXF: the writer's run over the sections (each
// written in DxfWriter*.cpp, DxfWriterImpl.h), the handles it gives, and the
// file written beside the drawing's and moved over it whole.
#include <unistd.h>

#include <cstdio>

#include "DxfBlocksKept.h"
#include "DxfCopies.h"
#include "DxfFile.h"
#include "DxfWriterImpl.h"
#include "HostFiles.h"
#include "HostText.h"

namespace vplat {

namespace dxfwrite {

void Writer::Run() {
    Prepare();
    Header();
    Classes();
    Tables();
    Blocks();
    Entities();
    Objects();
    w.Str(0, "EOF");
}

// A handle for an object the model does not keep, free in the drawing.
uint64_t Writer::New() {
    for (;;) {
        uint64_t h = m_next++;
        if (h == 0 || h > kMaxHandle) {
            m_next = 1;
            continue;
        }
        if (!m_db->store().ByHandle(h)) return h;
    }
}

// A layout is written with its block only: a layout whose block is gone
// would name an object the file lacks.
bool Writer::Written(AcDbObjectId block) const { return m_writtenBlocks.count(block.stub()) != 0; }

// Whether an object of the drawing stays out of the file with the block that
// holds it (an anonymous block nothing uses): the block itself, or an entity
// of it, or what such an entity owns (a vertex, an attribute).
bool Writer::GoesWithItsBlock(const DbStub* s) const {
    for (int depth = 0; s && depth < 4; ++depth) {
        if (AcDbBlockTableRecord::cast(s->object)) return !m_writtenBlocks.count(s);
        auto* o = s->object;
        if (!o || !AcDbEntity::cast(o)) return false;
        s = o->ownerId().stub();
    }
    return false;
}

void Writer::Prepare() {
    m_blocks = BlocksKept(Records<AcDbBlockTableRecord>(m_db->blockTableId()));
    for (const AcDbBlockTableRecord* b : m_blocks) m_writtenBlocks.insert(b->objectId().stub());
    for (AcDbObjectId id : m_db->store().layouts)
        if (auto* l = Peek<AcDbLayout>(id); l && !l->isErased() && Written(l->getBlockTableRecordId()))
            m_layouts.push_back(l);
    m_hVport = New(), m_hLtype = New(), m_hStyle = New(), m_hView = New(), m_hUcs = New(), m_hDim = New();
    m_hVportRec = New(), m_hByBlock = New(), m_hByLayer = New(), m_hContinuous = New(), m_hStandard = New();
    m_hDimStandard = New();
    m_hRoot = New(), m_hGroups = New(), m_hLayoutDict = New();
    for (size_t i = 0; i < m_blocks.size(); ++i) m_blockBegin.push_back({New(), New()});
    FindCarriedRoot();
    LeaveOutOrphans();
    // The records the tables lack are made while they are written, after
    // the header: their handles are taken now, below the seed.
    NamesUsed();
    const size_t lacking = m_linetypesUsed.size() + 3 + m_stylesUsed.size() + 1 + 1;
    for (size_t i = 0; i < lacking; ++i) m_spare.push_back(New());
    m_seed = New();
}

}  // namespace dxfwrite

namespace {

std::wstring g_lastError;
std::vector<std::wstring> g_lastSkipped;
std::vector<std::wstring> g_lastRepairs;
std::vector<std::wstring> g_lastWriteNotes;

}  // namespace

using dxfwrite::Writer;

std::string WriteDxfText(const AcDbDatabase* db) {
    std::string out;
    out.reserve(1 << 20);
    Writer writer(db, out);
    writer.Run();
    g_lastWriteNotes = std::move(writer.Notes());
    KeepCopyOfText(out);
    return out;
}

bool WriteDxfFile(const std::string& path, const AcDbDatabase* db, std::wstring* error) {
    // Written beside the file and moved over it whole: a failure never
    // leaves half a drawing under the file's name. Each save has a temporary
    // of its own, so two processes saving the same drawing never write into
    // one file.
    std::string part;
    bool ok = false;
    int fd = CreateUniqueFile(path, ".part", &part);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (fd >= 0 && !f) ::close(fd);
    if (f) {
        std::string piece;
        piece.reserve(2 << 20);
        Writer writer(db, piece, f);
        writer.Run();
        ok = writer.Flush();
        g_lastWriteNotes = std::move(writer.Notes());
        ok = std::fclose(f) == 0 && ok;
    }
    if (!ok || std::rename(part.c_str(), path.c_str()) != 0) {
        if (!part.empty()) std::remove(part.c_str());
        if (error) *error = L"cannot write " + BytesToWide(path);
        return false;
    }
    KeepCopyOfFile(path);
    return true;
}

void SetLastDxfError(const std::wstring& error) { g_lastError = error; }
const std::wstring& LastDxfError() { return g_lastError; }
const std::vector<std::wstring>& LastDxfSkipped() { return g_lastSkipped; }
void SetLastDxfSkipped(std::vector<std::wstring> s) { g_lastSkipped = std::move(s); }
const std::vector<std::wstring>& LastDxfRepairs() { return g_lastRepairs; }
const std::vector<std::wstring>& LastDxfWriteNotes() { return g_lastWriteNotes; }
void SetLastDxfRepairs(std::vector<std::wstring> r) { g_lastRepairs = std::move(r); }

}  // namespace vplat
