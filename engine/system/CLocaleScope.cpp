/*
 * Installs the shared "C" locale on the calling thread and puts the earlier one back on
 * destruction, so nested scopes unwind in reverse order.
 */
#include "engine/system/CLocaleScope.h"

namespace vorlen::engine {

locale_t CLocaleScope::locale() {
    static const locale_t instance = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return instance;
}

CLocaleScope::CLocaleScope() : m_previous(uselocale(locale())) {}

CLocaleScope::~CLocaleScope() {
    uselocale(m_previous);
}

} // namespace vorlen::engine
