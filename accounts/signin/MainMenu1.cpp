/*
 * Connects the login scene's buttons to the sign-in components and shows how a sign-in stands.
 * signin::Stopped reaches ShowSignInFailed through PostLoginScreen and leaves a retry in m_retry,
 * which the notice's buttons either run or drop.
 */
#include "accounts/signin/MainMenu1.h"

#include "accounts/signin/FacebookManager.h"
#include "accounts/signin/GetVipLevel.h"
#include "engine/data/fields.h"
#include "engine/device/application.h"
#include "engine/scene/scene_manager.h"

REGISTER_COMPONENT(MainMenu1);
REGISTER_METHOD(MainMenu1, SignInAsGuest);
REGISTER_METHOD(MainMenu1, SignInWithSocial);
REGISTER_METHOD(MainMenu1, PlayGame);
REGISTER_METHOD(MainMenu1, BackToMainMenu);
REGISTER_METHOD(MainMenu1, GuestLogIn);
REGISTER_METHOD(MainMenu1, QuitGame);
REGISTER_METHOD(MainMenu1, OnClickRetry);
REGISTER_METHOD(MainMenu1, OnClickCloseFailed);

void MainMenu1::Bind(engine::Fields& f) {
    f.Field("dialog", dialog);
    f.Field("failed", failed);
}

void MainMenu1::LoadAnim() {
    if (dialog) dialog->SetActive(true);
}

void MainMenu1::HideLoading() {
    if (dialog) dialog->SetActive(false);
}

void MainMenu1::ShowSignInFailed(std::function<void()> retry) {
    HideLoading();
    m_retry = std::move(retry);
    // Without a way to try again (a declined consent) there is nothing to say.
    if (failed && m_retry) failed->SetActive(true);
}

void MainMenu1::OnClickRetry() {
    // The retry is taken out and the notice hidden before it runs, because it can fail at once,
    // for instance with no backend client. ShowSignInFailed then stores a new retry and shows the
    // notice again from inside the call, and clearing or hiding afterwards would undo that.
    std::function<void()> retry = std::move(m_retry);
    m_retry = nullptr;
    if (failed) failed->SetActive(false);
    if (retry) retry();
}

void MainMenu1::OnClickCloseFailed() {
    m_retry = nullptr;
    if (failed) failed->SetActive(false);
}

void MainMenu1::SignInAsGuest() {
    // Looked up at each click, as the component belongs to another object; without it the click
    // does nothing.
    if (GetVipLevel* guest = engine::FindObjectOfType<GetVipLevel>()) guest->Login();
}

void MainMenu1::SignInWithSocial() {
    if (FacebookManager* social = engine::FindObjectOfType<FacebookManager>()) social->FBLogin();
}

void MainMenu1::PlayGame() { engine::SceneManager::LoadScene(3); }
void MainMenu1::BackToMainMenu() { engine::SceneManager::LoadScene(1); }
// Only loads a scene; the guest sign-in itself starts in SignInAsGuest.
void MainMenu1::GuestLogIn() { engine::SceneManager::LoadScene(1); }
void MainMenu1::QuitGame() { engine::Application::Quit(); }
