#pragma once

// Writes a converted copy of the observed variable into a target variable each time it
// changes: conversion 1 formats the value, taken as seconds since 1970, as local time with a
// strftime format (a text of at most 79 bytes); any other conversion truncates the number toward
// zero (-3.7 becomes -3; infinities and NaN stay as they are). Properties (after 301): 401 the
// conversion (default 0), 402 the format, 403 the target variable node. Nothing happens while
// either node cannot be resolved. The observer is the initiator of its write.

#include "vorlen/scripts/VLSVariableObserver.h"

#include <string>

namespace vorlen {

class VLSVariableConvertObserver : public VLSVariableObserver {
public:
    static constexpr std::uint32_t kPropertyConversion = 401;
    static constexpr std::uint32_t kPropertyFormat = 402;
    static constexpr std::uint32_t kPropertyTargetVariableNodeId = 403;
    static constexpr std::int32_t kConversionDate = 1;

    explicit VLSVariableConvertObserver(VLSCodeDictionary* properties = nullptr);
    VLS_DECLARE_CLASS_NAME()

    bool initWithProperties(VLSCodeDictionary* properties) override;
    void didChangeVariable(VLSObjectValue* value) override;

    std::int32_t getConversion() const { return m_conversion; }
    const std::string& getFormat() const { return m_format; }

private:
    std::int32_t m_conversion = 0;
    std::string m_format;
    std::uint32_t m_targetVariableNodeId = kNoIndex;
};

} // namespace vorlen
