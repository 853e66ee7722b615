// Whether a lot or an owner is still referred to by other rows, and the delete rules that the
// lot and owner registers and their table editors share.
#pragma once

class QString;
class QWidget;

namespace usage {

// The usage statement of a lot (slot ZQ23): whether any share refers to the lot's code.
bool lotUsed(const QString& lotCode);
// The usage statement of an owner (slot ZQ33), its first line as the caller writes it: whether
// any share refers to the owner's code.
bool ownerUsed(const QString& firstLine, const QString& ownerCode);

// A lot that shares refer to stays: shows why and returns true.
bool lotMustStay(QWidget* parent, const QString& lotCode);
// An owner that shares, payments or powers of attorney refer to stays: deleting him would leave
// those rows pointing at nobody. Shows why and returns true.
bool ownerMustStay(QWidget* parent, const QString& ownerCode);

} // namespace usage
