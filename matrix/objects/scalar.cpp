// The scalar object: its value in the class data, its record and its
// status-bar display.
#include "matrix/objects/scalar.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "core/files/disk_buffer.h"
#include "core/files/record_types.h"
#include "core/numbers/na.h"
#include "core/numbers/number_text.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "matrix/dense/storage.h"

namespace {

// Keeps one double in the object's class data and moves it to and from an 8-byte record. The bytes
// are made and read with shifts, lowest first, so the stored layout does not depend on the
// machine's byte order. The factories, Copy and Write all reach the value through GetValue and
// SetValue, which tolerate an object without a block. Errors travel through the pending-error
// state, which is tested again after each construction.
void EncodeLittle(double value, unsigned char* bytes) {
    uint64_t bits = DoubleBits(value);
    for (int k = 0; k < 8; ++k) bytes[k] = static_cast<unsigned char>(bits >> (8 * k));
}

double DecodeLittle(const unsigned char* bytes) {
    uint64_t bits = 0;
    for (int k = 0; k < 8; ++k) bits |= static_cast<uint64_t>(bytes[k]) << (8 * k);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

Scalar::Scalar() : nobject(sizeof(double)) {}

double Scalar::GetValue() const {
    if (!ClassData()) return NA;
    double value;
    std::memcpy(&value, ClassData(), sizeof value);
    return value;
}

void Scalar::SetValue(double value) {
    // Without a block the value is dropped silently, and GetValue goes on returning NA.
    if (ClassData()) std::memcpy(ClassData(), &value, sizeof value);
}

Scalar* Scalar::ConstructValue(double value) {
    Scalar* scalar = new Scalar();
    // With an error pending the object still comes back, its value unset. The caller must test the
    // error and delete the object, as Copy does.
    if (!ErrorPending()) scalar->SetValue(value);
    return scalar;
}

Scalar* Scalar::ConstructCopy(const Scalar& source) { return ConstructValue(source.GetValue()); }

Scalar* Scalar::ConstructFromRecord(diskBuffer* stream) {
    Scalar* scalar = new Scalar();
    if (ErrorPending()) {
        delete scalar;
        return nullptr;
    }
    unsigned char bytes[8];
    // Checked before the read, so a short record is refused before any byte is taken from it.
    if (stream->Remaining() < 8) {
        SetError(kErrorRecordOverrun);
        delete scalar;
        return nullptr;
    }
    if (!stream->ReadBytes(bytes, 8)) {
        // An error set by the read itself is kept; the overrun error is only the fallback for a
        // failure that set none.
        if (!ErrorPending()) SetError(kErrorRecordOverrun);
        delete scalar;
        return nullptr;
    }
    scalar->SetValue(DecodeLittle(bytes));
    return scalar;
}

int Scalar::Write(diskBuffer* stream, void*) {
    if (ErrorPending()) return 0;
    // The value's bits go out unchanged, NA included.
    unsigned char bytes[8];
    EncodeLittle(GetValue(), bytes);
    return stream->WriteRecord(kRecordScalar, bytes, 8);
}

nobject* Scalar::Copy(const vstring&) {
    if (ErrorPending()) return nullptr;
    Scalar* copy = ConstructCopy(*this);
    if (ErrorPending()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

TBaseWindow* Scalar::ShowValue() {
    double value = GetValue();
    std::string text = "Scalar ";
    text += GetNameChars();
    text += " = ";
    // A missing value shows as the number writer's missing-value text.
    text += FormatNumberText(value, 0.0, 0);
    ShowStatusText(text.c_str());
    return nullptr;
}
