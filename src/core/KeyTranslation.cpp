/*
 * Translates scan codes to program key codes through an array indexed by the scan code. The array
 * is built on the first call from pairs of scan code and key name, and each name is resolved by
 * keyCodeFromName, so the program's numbering stays in the key name table alone. Later calls are a
 * range check and one array read.
 */
#include "core/KeyTranslation.h"

#include <array>

#include "core/KeyNames.h"

namespace {

// The highest code in OIS_KEYS, 0xDD. The array has one slot more, so a code is its own index; a
// pair with a higher code would write past the end unless this value is raised with it.
const int32_t LAST_OIS_CODE = 221;

// One pair of the source list; the name must be spelled exactly as in the key name table.
struct OisKeyName {
    int32_t oisCode;
    const char* programName;
};

// Scan code -> program key name. OIS's Y gives the program's "Z" and its Z the program's "Y": the
// program names those two keys after the German layout.
const OisKeyName OIS_KEYS[] = {
    {0x01, "ESC"},        {0x02, "NUMBER_1"},     {0x03, "NUMBER_2"},      {0x04, "NUMBER_3"},
    {0x05, "NUMBER_4"},   {0x06, "NUMBER_5"},     {0x07, "NUMBER_6"},      {0x08, "NUMBER_7"},
    {0x09, "NUMBER_8"},   {0x0A, "NUMBER_9"},     {0x0B, "NUMBER_0"},      {0x0C, "MINUS"},
    {0x0D, "EQUALS"},     {0x0E, "BACK"},         {0x0F, "TAB"},           {0x10, "Q"},
    {0x11, "W"},          {0x12, "E"},            {0x13, "R"},             {0x14, "T"},
    {0x15, "Z"},          {0x16, "U"},            {0x17, "I"},             {0x18, "O"},
    {0x19, "P"},          {0x1A, "LBRACKET"},     {0x1B, "RBRACKET"},      {0x1C, "RETURN"},
    {0x1D, "CONTROL_LEFT"}, {0x1E, "A"},          {0x1F, "S"},             {0x20, "D"},
    {0x21, "F"},          {0x22, "G"},            {0x23, "H"},             {0x24, "J"},
    {0x25, "K"},          {0x26, "L"},            {0x27, "SEMICOLON"},     {0x28, "APOSTROPHE"},
    {0x29, "GRAVE"},      {0x2A, "SHIFT_LEFT"},   {0x2B, "BACKSLASH"},     {0x2C, "Y"},
    {0x2D, "X"},          {0x2E, "C"},            {0x2F, "V"},             {0x30, "B"},
    {0x31, "N"},          {0x32, "M"},            {0x33, "COMMA"},         {0x34, "PERIOD"},
    {0x35, "SLASH"},      {0x36, "SHIFT_RIGHT"},  {0x37, "NUMPAD_MUL"},    {0x38, "ALT"},
    {0x39, "SPACE"},      {0x3A, "CAPITAL"},      {0x3B, "F1"},            {0x3C, "F2"},
    {0x3D, "F3"},         {0x3E, "F4"},           {0x3F, "F5"},            {0x40, "F6"},
    {0x41, "F7"},         {0x42, "F8"},           {0x43, "F9"},            {0x44, "F10"},
    {0x45, "NUMPAD_NUM"}, {0x46, "ROLL"},         {0x47, "NUMPAD_7"},      {0x48, "NUMPAD_8"},
    {0x49, "NUMPAD_9"},   {0x4A, "NUMPAD_MINUS"}, {0x4B, "NUMPAD_4"},      {0x4C, "NUMPAD_5"},
    {0x4D, "NUMPAD_6"},   {0x4E, "NUMPAD_ADD"},   {0x4F, "NUMPAD_1"},      {0x50, "NUMPAD_2"},
    {0x51, "NUMPAD_3"},   {0x52, "NUMPAD_0"},     {0x53, "DECIMAL"},       {0x56, "OEM_102"},
    {0x57, "F11"},        {0x58, "F12"},          {0x9C, "NUMPAD_ENTER"},  {0x9D, "CONTROL_RIGHT"},
    {0xB5, "NUMPAD_DIV"}, {0xB7, "SYSRQ"},        {0xB8, "ALT_GR"},        {0xC5, "PAUSE"},
    {0xC7, "HOME"},       {0xC8, "CURSOR_UP"},    {0xC9, "PAGE_UP"},       {0xCB, "CURSOR_LEFT"},
    {0xCD, "CURSOR_RIGHT"}, {0xCF, "END"},        {0xD0, "CURSOR_DOWN"},   {0xD1, "PAGE_DOWN"},
    {0xD2, "INSERT"},     {0xD3, "DEL"},          {0xDB, "WINDOWS_LEFT"},  {0xDC, "WINDOWS_RIGHT"},
    {0xDD, "APPS"}};

std::array<int32_t, LAST_OIS_CODE + 1> buildTable()
{
    std::array<int32_t, LAST_OIS_CODE + 1> table;
    // A std::array of integers starts uninitialised, and the pairs leave gaps such as 0x54 and
    // 0x55; the fill makes those read as unknown.
    table.fill(KEY_UNKNOWN);
    // {0x39, "SPACE"} stores 48 at index 57. A name missing from the key name table would store
    // KEY_UNKNOWN without any report, just like a gap.
    for (const OisKeyName& entry : OIS_KEYS)
        table[entry.oisCode] = keyCodeFromName(entry.programName);
    return table;
}

}  // namespace

int32_t translateKeyCode(int32_t oisKeyCode)
{
    // Built once, on first use; the language makes this initialisation run only once even when
    // several threads call together.
    static const std::array<int32_t, LAST_OIS_CODE + 1> table = buildTable();
    // Keeps negative and too large codes away from the array. Slot 0 exists but has no key, so 0
    // is turned away here as well.
    if (oisKeyCode < 1 || oisKeyCode > LAST_OIS_CODE)
        return KEY_UNKNOWN;
    // 0x15 gives 24, the program's "Z", and 0x2C gives 25, its "Y".
    return table[oisKeyCode];
}
