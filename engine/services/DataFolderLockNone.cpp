/*
 * Lock that takes nothing: acquire always succeeds, yet held() stays false.
 */
#include "engine/services/DataFolderLock.h"

namespace engine {

DataFolderLock::~DataFolderLock() = default;

bool DataFolderLock::acquire(std::string const&, std::string&)
{
    return true;
}

void DataFolderLock::release()
{
}

}
