#pragma once

#include <string>

// Settable answers for the few MyAPI functions the storage code calls, standing in for the host
// bridge in the storage tests only.
namespace fake_host {

// No texts, no store URL, a device language other than Japanese.
void reset();
// The answer of MyAPI::GetString for `key` asked with language `index`.
void setString(std::string const& key, int index, std::string const& text);
void setAppURL(std::string const& url);
void setLangJapanese(bool japanese);

}
