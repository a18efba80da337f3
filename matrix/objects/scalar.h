// Scalar, the workfile object that holds one number (possibly NA): scalar
// declarations, scalar results of matrix functions and program scalars. It
// has no window of its own; opening it shows its value in the status bar.
#pragma once

#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"

class TBaseWindow;
class vstring;

class Scalar : public nobject {
public:
    // Record type of the stored object: the 8-byte value, little-endian.

    // New objects owned by the caller. Each builds the named-object part
    // first and sets the value only when no error is pending.
    static Scalar* ConstructValue(double value);
    static Scalar* ConstructCopy(const Scalar& source);
    // Reads the value from the record being read; a record shorter than 8
    // bytes gives error 502. On failure null (the partly made object is
    // released) with the error pending.
    static Scalar* ConstructFromRecord(diskBuffer* stream);

    ~Scalar() override = default;

    // One record of type 32 holding the value; 0 with the error pending when
    // no record writer is registered (590) or the write fails.
    int Write(diskBuffer* stream, void* context) override;
    int GetTypeCode() const override { return kTypeScalar; }
    // A new Scalar with the same value, owned by the caller and in no page
    // (COPY stores it under its name with the page's name-clash rules); null
    // with the error pending on failure.
    nobject* Copy(const vstring& name) override;
    // "Scalar NAME = value" in the status bar while status output is on;
    // opens no window and returns none.
    TBaseWindow* ShowValue();

    // The value; NA for an object without a block.
    double GetValue() const;
    void SetValue(double value);

private:
    Scalar();
};
