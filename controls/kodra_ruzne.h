#pragma once
// Common routines: hex text, password cipher, question box, new record ids.

#include <QString>
#include <QUuid>

// The password key that every installation used before the key became a setting;
// stored passwords of those installations stay readable only with it.
inline constexpr char vychozi_klic_hesla[] = "7E0C3A91B58D26F4C0A7E31B9D58F2A6";

// The key used by zasifruj_heslo and desifruj_heslo; vychozi_klic_hesla until the
// configuration names another one. An empty key is refused (std::invalid_argument).
void nastav_klic_hesla(const QString& Key);
QString klic_hesla();

// Lower-case hex digits of each character's code, at least two per character.
QString text_na_hex(const QString& Text);
// One character per pair of hex digits; an odd last digit is ignored. A pair that is not
// two hex digits throws fmt::ConvertError.
QString hex_na_text(const QString& Hex);

// ((I - 1) mod N) + 1 for I, N >= 1; N <= 0 throws std::invalid_argument.
qint32 kruhovy_index(qint32 I, qint32 N);

// XORs the low bytes of Text with the low bytes of Key taken from the key character
// after Offset on; Count can lengthen the output by repeating Text, never shorten it.
// Its own inverse for texts of codes below 256. An empty Key throws std::invalid_argument;
// an empty Text gives an empty result.
QString sifruj(const QString& Text, const QString& Key, qint32 Offset, qint32 Count);

// Three upper-case hex digits of the offset, then two lower-case ones per enciphered
// character. The first form draws a fresh offset from 0 to 4095; the second takes it
// (outside 0 to 4095 throws std::invalid_argument).
QString zasifruj_heslo(const QString& Password);
QString zasifruj_heslo(const QString& Password, int Offset);
// Throws fmt::ConvertError when the offset or a payload pair is not hex.
QString desifruj_heslo(const QString& Stored);

// The cipher keeps only the low byte of every character, so a password with a character
// above U+00FF (č, ř, ž, ů ...) would read back as another password. Callers refuse such
// passwords with rsHesloNelzeUlozit before they encipher them.
bool heslo_lze_ulozit(const QString& Password);
extern const QString rsHesloNelzeUlozit;

// Yes/No question with No as the default; true for Yes. Lives in the widget library.
bool dotaz(const QString& Text, const QString& Caption);

// A new record id: the 32 upper-case hex digits of a fresh GUID. The first form writes it
// into Id; both throw std::runtime_error rather than hand out an empty or repeated id.
void nove_id(QString& Id);
QString nove_id();
// The 32 digits of one GUID; a null GUID throws std::runtime_error.
QString id_z_guid(const QUuid& Guid);
