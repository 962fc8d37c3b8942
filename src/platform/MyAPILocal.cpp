/*
 * Passes the language setting on as the text index: 0 stays 0, any other value becomes 1.
 */
#include "platform/MyAPI.h"

#include "storage/CSettings.h"

namespace MyAPILocal {

void GetString(char const* key, std::string& out)
{
    MyAPI::GetString(key, out, CSettings::sharedSettings()->m_language != 0 ? 1 : 0);
}

}
