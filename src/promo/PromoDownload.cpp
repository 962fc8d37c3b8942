/*
 * Sends a download request, judges what came back and finds the directory for keeping it. The
 * functions share no state; a caller chains them from Get through the body checks to the file.
 */
#include "promo/PromoDownload.h"

#include "engine/net/HttpClient.h"
#include "platform/MyAPI.h"
#include "engine/services/PropertyList.h"

namespace PromoDownload {

engine::HttpRequest* Get(std::string const& url, std::string const& tag, engine::Object* owner,
    std::function<void(engine::HttpResponse*)> completion)
{
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setTag(tag);
    request->setResponseCallback(owner, std::move(completion));
    engine::HttpClient::shared().send(request);
    return request;
}

std::vector<uint8_t> const* SucceededBody(engine::HttpResponse const* response)
{
    // Points into the response and copies nothing, so use it only while the response lives.
    return response && response->isSucceed() ? &response->getResponseData() : nullptr;
}

bool IsPropertyListDictionary(std::vector<uint8_t> const& body)
{
    return engine::PropertyList::dictionaryFromText(std::string(body.begin(), body.end())).has_value();
}

bool GetCachesDirectory(std::string& out)
{
    // Filled through a local, so `out` keeps its old value on failure.
    std::string path;
    MyAPI::GetCachesPath(path);
    if (path.empty())
        return false;
    out = path;
    return true;
}

}
