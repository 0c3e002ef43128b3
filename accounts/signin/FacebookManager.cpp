/*
 * Runs the social sign-in from the layer's start to the backend login. Awake starts the layer, or
 * finds it running or absent, and in each case ends with m_initFinished set, which the re-login at
 * start waits for. FBLogin opens a sign-in with signin::Begin and asks for permissions;
 * AuthCallback stores the kind of sign-in and hands over to initSession, which sends the name,
 * picture and backend requests without waiting between them. The backend's answer alone decides
 * whether the sign-in goes on to EnterAccount or ends in Stopped; a missing name or picture is
 * just logged.
 */
#include "accounts/signin/FacebookManager.h"

#include <nlohmann/json.hpp>

#include "accounts/signin/SignInSteps.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/store.h"
#include "engine/device/application.h"
#include "engine/net/http_client.h"
#include "engine/render/runtime_sprites.h"
#include "engine/text/url_encode.h"
#include "services/backend/client.h"
#include "services/social/protocol.h"

REGISTER_COMPONENT(FacebookManager);
REGISTER_METHOD(FacebookManager, FBLogin);

namespace {

using engine::Debug::Log;
using nlohmann::json;

constexpr const char* kLoggedType = "LoggedType";
constexpr const char* kFacebook = "Facebook";

SocialSignIn* Layer() {
    SocialSignIn* layer = SocialSignIn::Current();
    if (!layer) Log("no social sign-in on this build");
    return layer;
}

// The sign-in layer's hide callback reaches whichever manager is alive then.
void HideApp(bool isGameShown) {
    if (FacebookManager* manager = engine::FindObjectOfType<FacebookManager>()) manager->OnHideApp(isGameShown);
}

}  // namespace

void FacebookManager::Awake() {
    Log("FBManager awake");
    SocialSignIn* layer = Layer();
    if (!layer) {
        // With no layer there is nothing to wait for, so starting counts as finished; otherwise
        // calllogin would wait on InitFinished without end.
        m_initFinished = true;
        return;
    }
    // A layer that is already running is not given Init again and keeps the hide callback from its
    // first Init. That is why HideApp is a free function that looks the manager up, not a lambda
    // bound to this object.
    if (layer->IsInitialized()) {
        layer->ActivateApp();
        m_initFinished = true;
        return;
    }
    // Init takes no owner, unlike the layer's other calls, so the callback holds a Ref and checks
    // it in case this object is gone when the layer has started.
    layer->Init(
        [handle = engine::Ref<FacebookManager>(this)] {
            if (handle) handle->InitCallback();
        },
        &HideApp);
}

void FacebookManager::InitCallback() {
    // Set before looking at the outcome: a layer that could not start has finished starting too.
    m_initFinished = true;
    SocialSignIn* layer = SocialSignIn::Current();
    if (layer && layer->IsInitialized()) layer->ActivateApp();
    else Log("");
}

void FacebookManager::Start() {
    Log("FBManager start");
    engine::Application::sleepTimeout = engine::Application::NeverSleep;
}

void FacebookManager::OnDestroy() {
    // Gone while the layer covered the game: the game does not stay paused.
    if (m_timeScaleBeforeHide) engine::Time::timeScale = *m_timeScaleBeforeHide;
    if (!sprite.empty()) engine::RuntimeSprites::Release(sprite);
}

void FacebookManager::OnHideApp(bool isGameShown) {
    if (!isGameShown) {
        // Only the first hide saves the speed. With a speed of 0.5, a second hide in a row would
        // otherwise save the 0 set below, and the game would stay frozen on return; this way 0.5
        // is kept and restored.
        if (!m_timeScaleBeforeHide) m_timeScaleBeforeHide = engine::Time::timeScale;
        engine::Time::timeScale = 0;
        return;
    }
    // The game runs on at the speed it had, not faster.
    engine::Time::timeScale = m_timeScaleBeforeHide.value_or(1.f);
    // An empty value means the game is not covered, so OnDestroy leaves the time scale alone and
    // the next hide saves afresh.
    m_timeScaleBeforeHide.reset();
}

void FacebookManager::FBLogin() {
    SocialSignIn* layer = Layer();
    // The layer is checked before Begin, so a build without one never opens a sign-in that nothing
    // would end.
    if (!layer || !signin::Begin()) return;
    std::vector<std::string> permissions(std::begin(kReadPermissions), std::end(kReadPermissions));
    layer->LogInWithReadPermissions(permissions, this, [this](const SocialLoginResult& result) { AuthCallback(result); });
}

void FacebookManager::AuthCallback(const SocialLoginResult& result) {
    SocialSignIn* layer = SocialSignIn::Current();
    // IsLoggedIn is asked as well, because an answer that is neither cancelled nor an error must
    // still have left a session whose token can be read below.
    if (!layer || result.Cancelled || !result.Error.empty() || !layer->IsLoggedIn()) {
        Log("User cancelled login");
        // The login screen keeps this function until the player clicks, perhaps after this object
        // is gone, hence the Ref. FBLogin calls Begin itself, so the retry does not.
        auto retry = [handle = engine::Ref<FacebookManager>(this)] {
            if (handle) handle->FBLogin();
        };
        // A player who said no is not asked whether to try again.
        if (result.Cancelled) signin::Stopped({});
        else signin::Stopped(retry);
        return;
    }
    for (const std::string& permission : layer->CurrentAccessToken()->Permissions) Log(permission);
    // Stored before initSession, which returns at once unless it reads this value back. It is also
    // what SignInAgain goes by at the next start, even if the backend login below fails.
    engine::PlayerPrefs::SetString(kLoggedType, kFacebook);
    engine::PlayerPrefs::Save();
    initSession();
}

void FacebookManager::initSession() {
    Log("FbManager init session");
    if (engine::PlayerPrefs::GetString(kLoggedType) != kFacebook) return;
    SocialSignIn* layer = SocialSignIn::Current();
    callApiToGetName();
    getMyProfilePicture(layer && layer->CurrentAccessToken() ? layer->CurrentAccessToken()->UserId : "");
    LoginWithFacebook_();
}

void FacebookManager::callApiToGetName() {
    if (SocialSignIn* layer = SocialSignIn::Current())
        layer->API("me?fields=first_name", this, [this](const SocialGraphResult& r) { APICallbackName(r); });
}

void FacebookManager::APICallbackName(const SocialGraphResult& response) {
    // With exceptions switched off, text that is not JSON gives a discarded value, which is_object
    // rejects. The checks run in this order because indexing a non-object by name would throw.
    json answer = json::parse(response.RawResult, nullptr, false);
    if (!response.Error.empty() || !answer.is_object() || !answer.contains("first_name") || !answer["first_name"].is_string())
        return Log("the first name did not arrive");
    FacebookName = answer["first_name"].get<std::string>();
    Log("My name " + FacebookName);
}

void FacebookManager::getMyProfilePicture(const std::string&) {
    SocialSignIn* layer = SocialSignIn::Current();
    if (!layer) return;
    layer->API("/me?fields=picture.width(200).height(200)", this, [this](const SocialGraphResult& r) {
        if (!r.Error.empty()) return Log("Error retreiving image: " + r.Error);
        json answer = json::parse(r.RawResult, nullptr, false);
        if (!answer.is_object()) return Log("JEST NULL");
        Log("nie null");
        // Walks down by pointer without copying: {"picture": {"data": {"url": "..."}}} takes three
        // steps and ends on the string. Indexing a const object needs the key to exist, so
        // contains comes first at every level.
        const json* url = &answer;
        for (const char* member : {"picture", "data", "url"}) {
            if (!url->is_object() || !url->contains(member)) return Log("the picture answer has no address");
            url = &(*url)[member];
        }
        if (!url->is_string()) return Log("the picture answer has no address");
        StartCoroutine(DownloadPicture(url->get<std::string>()));
    });
}

void FacebookManager::getOpponentProfilePicture(const std::string& userID) {
    SocialSignIn* layer = SocialSignIn::Current();
    if (!layer) return;
    if (!social::IsGraphId(userID)) return Log("not a graph id; no picture asked for");
    layer->API("/" + engine::UrlEncode(userID) + "/picture?type=square&height=92&width=92", this,
               [this](const SocialGraphResult& r) {
                   // A graph result carries no status, but an empty Error stands for a 200 answer,
                   // so 200 is passed on.
                   if (r.Error.empty() && engine::net::IsPictureAnswer(200, r.ContentType, r.RawResult.size(), kMaxPictureBytes))
                       SetPicture(r.RawResult);
               });
}

// The address is taken by value because the coroutine outlives the caller's string.
engine::Routine FacebookManager::DownloadPicture(std::string url) {
    engine::net::HttpRequest request;
    request.method = "GET";
    request.url = std::move(url);
    // Shared between the coroutine and the network callback, so either may end first. The optional
    // stays empty until the answer arrives, and that is what the wait below tests.
    auto answer = std::make_shared<std::optional<engine::net::HttpResult>>();
    engine::net::HttpClient::Shared().Send(std::move(request), this,
                                           [answer](const engine::net::HttpResult& r) { *answer = r; });
    // Named, not a temporary of the co_await: GCC 12 destroys such temporaries twice.
    engine::WaitUntil arrived([answer] { return answer->has_value(); });
    co_await arrived;
    const engine::net::HttpResult& r = **answer;
    // Status, content type and size (the limit is 1048576 bytes) are checked before the bytes
    // reach the decoder.
    if (!r.answered() || !engine::net::IsPictureAnswer(r.status, r.contentType, r.body.size(), kMaxPictureBytes)) {
        Log("the picture download was not a picture");
        co_return;
    }
    SetPicture(r.body);
}

void FacebookManager::SetPicture(std::string_view bytes) {
    // The new picture is made before the old one is released, so bytes that do not decode leave
    // the present picture in place.
    std::optional<std::string> picture = engine::RuntimeSprites::AddEncoded(bytes);
    if (!picture) return Log("the picture download was not a picture");
    if (!sprite.empty()) engine::RuntimeSprites::Release(sprite);
    sprite = *picture;
}

void FacebookManager::LoginWithFacebook_() {
    SocialSignIn* layer = SocialSignIn::Current();
    std::shared_ptr<backend::Client> client = backend::Client::Current();
    // Stopped has ended the sign-in by the time this runs, so it must pass Begin again. It repeats
    // just the backend step with the layer's current token and does not ask the player for
    // permissions a second time.
    auto retry = [handle = engine::Ref<FacebookManager>(this)] {
        if (handle && signin::Begin()) handle->LoginWithFacebook_();
    };
    if (!layer || !layer->CurrentAccessToken() || !client) {
        Log("Error logging in player with custom ID:");
        Log("not signed in to the social service");
        return signin::Stopped(retry);
    }
    client->LoginWithFacebook(
        layer->CurrentAccessToken()->TokenString, true, this,
        [this](const backend::LoginResult& result) {
            // Set before EnterAccount, which for an existing account calls LoadData right away.
            PlayFabId = result.PlayFabId;
            Log("Got PlayFabID: " + PlayFabId);
            signin::EnterAccount(result.NewlyCreated, [this](std::function<void()> then) { setInitNewAccountData(then); });
        },
        [retry](const backend::Error& e) {
            Log("Error logging in player with custom ID:");
            Log(e.errorMessage);
            signin::Stopped(retry);
        });
}

void FacebookManager::setInitNewAccountData(std::function<void()> then) { signin::InitNewAccountData(this, std::move(then)); }
