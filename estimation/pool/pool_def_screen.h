// PoolDefScreen: the identifier screen of a pool's window, an editable
// text of the identifiers one per line and each group under an "@GROUP"
// line, tied to its pool while it is open so that the edits take effect
// before the pool's next command, view or estimation.
#pragma once

#include "core/objects/text_object.h"

class Pool;

class PoolDefScreen : public TextObject {
public:
    // Commits the pool's open screen, if any, builds the text and, unless
    // an error is pending, becomes the pool's open screen.
    explicit PoolDefScreen(Pool& pool);
    // Commits the edits while it is the pool's open screen, and is
    // forgotten.
    ~PoolDefScreen() override;
    PoolDefScreen(const PoolDefScreen&) = delete;
    PoolDefScreen& operator=(const PoolDefScreen&) = delete;

    // Reads the text back into the pool: the first line is the heading,
    // the words before the first "@GROUP" the identifiers (upper-cased),
    // each "@GROUP name members..." a group (one without members is
    // dropped). The screen stays open.
    void CommitEdits();
    // The pool let the screen go (its identifiers changed, or the pool
    // goes): later edits and the destructor leave the pool alone.
    void Detach() { pool_ = nullptr; }
    Pool* GetPool() const { return pool_; }

private:
    Pool* pool_;
};
