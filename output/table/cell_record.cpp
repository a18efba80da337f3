// The cell record's comments and clearing.
#include "output/table/cell_record.h"

#include "core/text/vstring.h"

// Manages a cell's comments and resets its record. Ownership runs in a chain: CellRecord holds a
// list made on demand, the list deletes its nodes, and a node deletes its text. CellRecord's
// comment methods work through FirstTextComment, so nodes of a kind other than 1 are passed over,
// as they are in Copy.
CellComment::CellComment(int commentKind, const char* chars) : kind(commentKind), text(new vstring(chars)) {}

CellComment::~CellComment() { delete text; }

CellComment* CellComment::Clone() const { return new CellComment(kind, text->c_str()); }

bool CellComment::Equals(const CellComment& other) const { return text->Equals(*other.text); }

void CellCommentList::Append(CellComment* node) {
    node->next = nullptr;
    // The link points at head or at some node's next field, so an empty list needs no case of its
    // own.
    CellComment** link = &head;
    while (*link) link = &(*link)->next;
    *link = node;
    ++count;
}

void CellCommentList::Remove(CellComment* node) {
    for (CellComment** link = &head; *link; link = &(*link)->next) {
        if (*link == node) {
            *link = node->next;
            delete node;
            --count;
            return;
        }
    }
}

void CellCommentList::DeleteAll() {
    while (head) {
        CellComment* next = head->next;
        delete head;
        head = next;
    }
    count = 0;
}

CellComment* CellCommentList::FirstTextComment() const {
    for (CellComment* node = head; node; node = node->next)
        if (node->kind == 1) return node;
    return nullptr;
}

CellCommentList* CellCommentList::Copy() const {
    CellCommentList* copy = nullptr;
    for (CellComment* node = head; node; node = node->next) {
        if (node->kind != 1) continue;
        if (!copy) copy = new CellCommentList;
        copy->Append(node->Clone());
    }
    return copy;
}

void CellRecord::SetShortText(const char* chars) {
    std::memset(payload, 0, sizeof payload);
    // The tenth payload byte stays zero as the terminator: "1234567890" is kept as "123456789".
    for (int i = 0; i < kShortTextLimit && chars && chars[i]; ++i) payload[i] = static_cast<uint8_t>(chars[i]);
}

void CellRecord::Clear(bool free) {
    if (free) {
        // The kind must be tested before it is reset below, as it tells whether the payload holds
        // a string pointer. Without free both pointers are merely forgotten, so something else
        // must own what they point to.
        if (kind == kCellString) delete StringObject();
        delete comments;
    }
    comments = nullptr;
    flags &= ~static_cast<uint32_t>(kCellDoubleRule);
    font = 0;
    indent = 0;
    colourPair = 0;
    kind = kCellEmpty;
    std::memset(payload, 0, sizeof payload);
}

void CellRecord::SetComment(const char* text) {
    if (comments) {
        if (CellComment* old = comments->FirstTextComment()) comments->Remove(old);
    }
    if (text && *text) {
        if (!comments) comments = new CellCommentList;
        comments->Append(new CellComment(1, text));
    }
}

const char* CellRecord::GetComment() const {
    CellComment* node = comments ? comments->FirstTextComment() : nullptr;
    return node ? node->text->c_str() : "";
}

bool CellRecord::HasComment() const { return comments && comments->FirstTextComment(); }
