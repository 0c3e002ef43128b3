// The wallet screen played by pointer: its panels, the mirrored QR code, the token list and the
// native balance; and headless pictures of the QR panel and the wallet panel, the QR code read back
// from the picture with zbar.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "accounts/wallet/WalletConnectQRImage.h"
#include "engine/core/runtime.h"
#include "engine/render/display.h"
#include "engine/render/runtime_sprites.h"
#include "foundation/config/Configs.h"
#include "foundation/language/Language.h"
#include "tests/accounts/wallet/WalletFixture.h"

namespace {

// The token list shows what this fixed address holds, not the linked wallet: the rows expected
// below are this address's tokens, while the linked address holds others.
constexpr const char* kListed = "0x82bb72ac5e9f71890451fc70e208052799b1bb36";

class WalletScreenTest : public WalletTest {
protected:
    void SetUp() override {
        std::string error;
        engine::Display::Options options;
        options.headless = true;
        options.width = 720;
        options.height = 1280;
        display = engine::Display::Open(options, error);
        ASSERT_TRUE(display) << error;
        WalletTest::SetUp();
        ASSERT_TRUE(Configs::LoadConfig());
        Language::Discard();
        std::filesystem::create_directories(folder);
        // The listed wallet: an app token, tokens that test each rule of a row, thumbnails good and bad.
        auto token = [](const char* symbol, const char* name, const char* decimals, const char* balance, const char* thumbnail) {
            return web3::TokenBalance{"0x2b9c4d6e8f0a1b3c5d7e9f0a2b4c6d8e0f1a3b5c", name, symbol, "", thumbnail, decimals, balance};
        };
        // PLK and SND are ordinary rows, and the signs in PLK's name test the escaping of its
        // link. The token with a blank symbol gets no row, ORB has 6 decimals, EMP has no balance
        // and a missing picture, and RAW has decimals that are no number and a picture over plain
        // http.
        standIns.web3().SetTokens(kListed, {token("PLK", "Plin & Kora/?", "18", "1500000000000000000", "thumbnails/plk.png"),
                                            token(" ", "Nameless", "18", "5", "thumbnails/plk.png"),
                                            token("ORB", "Orbit Gold", "6", "42750000", "thumbnails/orb.png"),
                                            token("EMP", "Empty", "18", "", "thumbnails/missing.png"),
                                            token("RAW", "Raw", "x", "7", "http://127.0.0.1/thumbnails/snd.png"),
                                            token("SND", "Sandcoin", "18", "250000000000000000", "thumbnails/snd.png")});
        // In the smallest unit, with 18 decimals: the amount divided by 10^18 is the 1.52 shown on
        // the panel.
        standIns.web3().standIn().store().Run([&] { standIns.web3().standIn().store().PutNative(address, 56, "1520000000000000000"); });
        // The picture server presents its own certificate, which the client must accept before it
        // can load any thumbnail over https.
        web3Client->picturesCertificates = standIns.web3().standIn().PicturesCertificate();
    }
    void TearDown() override {
        WalletTest::TearDown();
        // The runtime is reset while the display is still open, so nothing left in the scene
        // outlives the display it was drawn on.
        engine::Runtime::Get().Reset();
        display.reset();
    }
    // Renders first, so the picture shows the present state and not the last frame drawn. The
    // names are fixed in a shared folder, so a later run replaces the pictures.
    std::filesystem::path Shot(const std::string& name) {
        display->Render();
        std::filesystem::path file = folder / ("wallet_" + name + ".png");
        EXPECT_TRUE(display->Screenshot(file));
        return file;
    }
    // The pointers belong to the list's content object. The rows are collected anew on each call,
    // so a caller waiting for them sees those added meanwhile.
    std::vector<engine::GameObject*> Rows() const {
        std::vector<engine::GameObject*> rows;
        for (const auto& child : Find("wallet/panel/tokens/viewport/content")->children()) rows.push_back(child.get());
        return rows;
    }
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "trio-screens";
    std::unique_ptr<engine::Display> display;
};

// What zbar reads from a picture; "" when it finds no code.
std::string Decoded(const std::filesystem::path& picture) {
    // --raw leaves out the code type that zbarimg otherwise puts before the text, so the result
    // can be compared as it is. The tool has to be installed: without it the shell still starts,
    // nothing is read and the answer is empty, as for a picture with no code.
    std::string command = "zbarimg --raw -q '" + picture.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

TEST_F(WalletScreenTest, TheConnectButtonTogglesThePanelsAndTheQrCodeIsMirrored) {
    OpenScreen();
    EXPECT_FALSE(Shown("qrCode") || Shown("connectap"));
    TapWalletButton();
    EXPECT_TRUE(Shown("qrCode/editorPanel/qr_frame/qr") && Shown("connectap"));
    Tap("qrCode/editorPanel/close");
    EXPECT_FALSE(Shown("qrCode") || Shown("connectap"));
    TapWalletButton();
    EXPECT_TRUE(Shown("qrCode") && Shown("connectap"));
    // Gives the QR code a few frames to be drawn and handed to the second image.
    h.StepSeconds(0.05f);
    std::string sprite = Find("qrCode/editorPanel/qr_frame/qr")->GetComponent<engine::Image>()->sprite;
    EXPECT_EQ(sprite.rfind("runtime/", 0), 0u);
    // Mirrored means shared, not flipped: the small picture in the actions panel shows the very
    // same sprite, so it cannot fall behind when the session changes.
    EXPECT_EQ(Find("action/panel/qr_small")->GetComponent<engine::Image>()->sprite, sprite);

    // With a wallet currency on the device the button toggles the actions instead.
    engine::PlayerPrefs::SetString("CryptoCurrency", "BNB");
    TapWalletButton();  // under the QR panel's backdrop: nothing happens
    EXPECT_TRUE(Shown("qrCode"));
    // Closing by the panel's own button takes away the backdrop, and only then does the tap on the
    // wallet button arrive.
    Tap("qrCode/editorPanel/close");
    EXPECT_FALSE(Shown("qrCode"));
    TapWalletButton();
    EXPECT_TRUE(Shown("action/panel/open_wallet"));
    TapWalletButton();
    EXPECT_FALSE(Shown("action"));
}

TEST_F(WalletScreenTest, TheQrPanelShowsTheSessionsAddressAndZbarReadsItBack) {
    OpenScreen();
    TapWalletButton();
    h.StepSeconds(0.1f);
    Language::GetInstance().Set(Language::kRussian);
    h.Step(2);
    Shot("qr_ru");
    Language::GetInstance().Set(Language::kEnglish);
    h.Step(2);
    Shot("qr_en");
    // Read from a picture of this process's own, so that another run's picture is never the one read.
    std::filesystem::path own = std::filesystem::temp_directory_path() / ("trio-qr-" + std::to_string(getpid()) + ".png");
    // No new render is needed: the picture saved just before drew this same frame.
    ASSERT_TRUE(display->Screenshot(own));
    // The whole address has to match, since one wrong character in the topic or the key would keep
    // a wallet from joining.
    EXPECT_EQ(Decoded(own), link().ConnectionUri());
    std::filesystem::remove(own);
}

TEST_F(WalletScreenTest, TheWalletPanelListsTheTokensOnceWithTheirPicturesAndLinks) {
    OpenScreen();
    LinkTestWallet();
    engine::PlayerPrefs::SetString("CryptoCurrency", "BNB");
    Tap("qrCode/editorPanel/close");
    TapWalletButton();
    ASSERT_TRUE(Shown("action/panel/open_wallet"));
    Language::GetInstance().Set(Language::kRussian);
    h.Step(2);
    Shot("actions_ru");
    Language::GetInstance().Set(Language::kEnglish);
    h.Step(2);
    Tap("action/panel/open_wallet");
    ASSERT_TRUE(Shown("wallet"));
    // Five rows from six tokens, as the one with a blank symbol is left out. The rows are there
    // before their pictures, so the wait goes on until a failed picture is logged and no call is
    // out.
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return Rows().size() == 5 && h.Logged("Error Getting Nft Image") && standIns.http().InFlight() == 0; }, 20));
    SettleLink();
    std::vector<std::pair<std::string, std::string>> shown;
    for (engine::GameObject* row : Rows())
        shown.emplace_back(row->Find("TokenSymbolText")->GetComponent<engine::Text>()->text,
                           row->Find("TokenCountText")->GetComponent<engine::Text>()->text);
    // Each count is the balance divided by ten to the power of the decimals: 42750000 / 10^6 =
    // 42.75, and 250000000000000000 / 10^18 = 0.25. An empty balance reads 0, and decimals that
    // are no number leave the 7 undivided. The blank at the end is part of the text.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                         {"PLK", "1.5 "}, {"ORB", "42.75 "}, {"EMP", "0 "}, {"RAW", "7 "}, {"SND", "0.25 "}}));
    auto picture = [&](size_t i) { return Rows()[i]->Find("TokenThumbNail")->GetComponent<engine::Image>()->sprite; };
    // A loaded thumbnail is a sprite made while running, known by this prefix; one that failed
    // leaves the image without a sprite.
    EXPECT_EQ(picture(0).rfind("runtime/", 0), 0u);
    EXPECT_EQ(picture(2), "");  // a 404 page is no picture
    EXPECT_EQ(picture(3), "");  // nor is anything over http
    EXPECT_TRUE(h.Logged("Error Getting Nft Image: only https pictures are fetched"));
    EXPECT_TRUE(h.Logged("Error Getting Nft Image: the picture server answered 404"));
    EXPECT_EQ(TextAt("wallet/panel/address"), address);
    EXPECT_EQ(TextAt("wallet/panel/native"), "1.52 ETH");

    Tap("wallet/panel/tokens/viewport/content/TokenRow");  // the first row
    ASSERT_EQ(opened.size(), 1u);
    // The name goes into the link as a single path segment, so a blank becomes %20, & becomes %26,
    // / becomes %2F and ? becomes %3F. Left as they are, the last two would split the path and
    // start a query.
    EXPECT_EQ(opened[0], "https://puzzle-trio.example/token/Plin%20%26%20Kora%2F%3F");

    Shot("tokens_en");
    for (auto [code, tag] : {std::pair{Language::kJapanese, "ja"}, {Language::kRussian, "ru"}}) {
        Language::GetInstance().Set(code);
        h.Step(2);
        Shot(std::string("tokens_") + tag);
    }
    Language::GetInstance().Set(Language::kEnglish);

    // Loaded once: a second press adds nothing.
    Tap("wallet/panel/back");
    Tap("action/panel/open_wallet");
    // Leaves time for a second load, which would otherwise add its rows only after the count.
    SettleLink();
    EXPECT_EQ(Rows().size(), 5u);
}

TEST_F(WalletScreenTest, WithNobodySignedInTheListStaysEmptyAndTheBalanceReadsZero) {
    engine::PlayerPrefs::SetString("CryptoCurrency", "BNB");
    OpenScreen();
    TapWalletButton();
    Tap("action/panel/open_wallet");
    SettleLink();
    EXPECT_TRUE(Rows().empty());
    // A bare 0 without the currency sign, unlike the 1.52 ETH of a wallet that is signed in.
    EXPECT_EQ(TextAt("wallet/panel/native"), "0");
    EXPECT_EQ(TextAt("wallet/panel/address"), "");
}

TEST_F(WalletScreenTest, AQrImageWithoutAWalletConnectClientDisablesItself) {
    engine::GameObject* object = engine::GameObject::Create("qr");
    auto* image = object->AddComponent<engine::Image>();
    // The object is switched off while it is put together, so the component does not start before
    // its image is set. Switching it on again runs the check for a client.
    object->SetActive(false);
    auto* qr = object->AddComponent<WalletConnectQRImage>();
    qr->_image = image;
    object->SetActive(true);
    EXPECT_TRUE(h.Logged("WalletConnectQRImage: No WalletConnect object given, QRImage will be disabled"));
    // Only the component is switched off; the image stays and keeps its empty sprite.
    EXPECT_FALSE(qr->enabled());
    EXPECT_EQ(image->sprite, "");
}

}  // namespace
