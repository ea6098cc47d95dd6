#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A value of the description language: number, string, boolean, null, object reference, list or record.
struct DataValue
{
    enum Kind
    {
        kNull,
        kNumber,
        kString,
        kBool,
        kReference,
        kList,
        kRecord
    };
    Kind kind = kNull;
    double number = 0;
    bool isInteger = false;
    int64_t integer = 0;
    std::string text;              // string, or the file of a reference ("" for the current file)
    bool boolean = false;
    int32_t pathID = 0;            // reference
    std::vector<DataValue> items;  // list
    std::vector<std::pair<std::string, DataValue>> fields; // record, in the order written
    // bytes("file"): a list to be filled with the bytes of the file (named in text) inside the description's folder.
    bool bytesFile = false;

    const DataValue* Field(const std::string& name) const;
};

// Parses one value; on failure returns false with a message that names the column.
bool ParseDataValue(const std::string& text, DataValue& out, std::string& error);
