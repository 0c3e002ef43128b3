#include <gmock/gmock.h>

#include "foundation/language/Language.h"
#include "services/backend/guest_credential.h"
#include "tests/accounts/SignInFixture.h"

namespace {

constexpr const char* kForm = "Canvas/DialogLayer/mask/withdraw_panel/form";
constexpr const char* kDone = "Canvas/DialogLayer/mask/withdraw_panel/done";

class WithdrawFormTest : public SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        SignInAsGuest();
        player = Player();
        // In spite of its key, this value is the smallest amount accepted: with 100 here, 99 is
        // refused and 150 passes.
        all.SeedTitle("maxwithdrawnamount", "100");
        SetBalance("500");
    }
    // The stored balance, as the wallet reads it when the form opens.
    void SetBalance(const std::string& amount) {
        all.Seed(player, "VADAZAZO", amount);
        // Waits until the wallet has read the value, so that a form opened next does not compare
        // amounts with an older balance.
        bool read = false;
        engine::FindObjectOfType<VIP>()->GetUserData([&] { read = true; });
        ASSERT_TRUE(WaitFor([&] { return read; }));
    }
    void OpenForm() {
        Tap("Canvas/home/profile");
        h.StepSeconds(0.4f);
        Tap("Canvas/DialogLayer/mask/profile_panel/withdraw");
        h.StepSeconds(0.4f);
        ASSERT_TRUE(Shown(kForm));
    }
    // Types the amount into the emptied field and sends it; waits for the server's word.
    void Send(const std::string& typed) {
        Tap(std::string(kForm) + "/amount");
        // A refused amount leaves the form open, so the field may still hold the last try. 24
        // presses are more than the longest amount typed in these tests.
        for (int i = 0; i < 24; ++i) input.Key(engine::KeyCode::Backspace);
        h.Step(50);
        TypeInto(std::string(kForm) + "/amount", typed);
        Tap(std::string(kForm) + "/send");
        // Either the confirmation appears or the message changes from the sending text to a
        // refusal. Settling afterwards lets the remaining calls finish, so the balance and the
        // mails can be read as final.
        ASSERT_TRUE(WaitFor([&] { return Shown(kDone) || !Sending(); }));
        ASSERT_TRUE(all.Settle(h));
    }
    // The form has no flag to ask, so a request counts as under way while this text is shown. It
    // is looked up in the current language, as the form's own text is.
    bool Sending() const { return TextOf(std::string(kForm) + "/message") == Language::GetText("TXT_NO_90026"); }
    std::string Message() const { return TextOf(std::string(kForm) + "/message"); }
    // Reads the backend's store and not the wallet's copy; a missing key gives a text that no
    // expected balance can equal.
    std::string Balance() { return all.Stored(player, "VADAZAZO").value_or("<absent>"); }

    std::string player;
};

TEST_F(WithdrawFormTest, TheWholeBalanceIsMailedAndTakenAndTheConfirmationShows) {
    OpenForm();
    Send("500");
    EXPECT_TRUE(Shown(kDone));
    EXPECT_FALSE(Shown(kForm));
    EXPECT_EQ(Balance(), "0");
    std::vector<std::string> mails = all.Mails();
    ASSERT_EQ(mails.size(), 1u);
    // The contract line is empty because the guest has linked no wallet.
    EXPECT_EQ(services::test::MailBody(mails[0]), "YUX TOKEN AMOUNT: 500\r\nContract ID: \r\nPlayfabID: " + player + "\r\n");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("WithdrawRequest"));
    EXPECT_TRUE(h.Logged("Succesful"));
    EXPECT_EQ(TextOf("Canvas/home/profile/balance"), "0 YUX");
    Tap(std::string(kDone) + "/ok");
    h.StepSeconds(0.3f);
    EXPECT_FALSE(Shown(kDone));
}

// Each refusal says why, sends nothing and takes nothing; the form stays open.
TEST_F(WithdrawFormTest, RefusedAmountsSayWhy) {
    struct Case {
        const char* name;
        std::string typed;
        const char* text;
    };
    OpenForm();
    // The amount is checked as a number before it is compared with the limits: -5 is below the
    // minimum of 100 too, yet it gets the text for an invalid amount. Nothing is taken in any row,
    // so each one starts from 500.
    for (const Case& c : std::vector<Case>{
             {"one below the minimum", "99", "TXT_NO_90023"},
             {"beyond the balance", "501", "TXT_NO_90022"},
             {"negative", "-5", "TXT_NO_90021"},
             {"only a blank", " ", "TXT_NO_90021"},
             {"not a number", "12a", "TXT_NO_90021"},
         }) {
        SCOPED_TRACE(c.name);
        Send(c.typed);
        EXPECT_EQ(Message(), Language::GetText(c.text));
        EXPECT_TRUE(Shown(kForm));
        EXPECT_EQ(Balance(), "500");
    }
    EXPECT_TRUE(all.Mails().empty());
}

// Each accepted amount is mailed as typed and taken from the balance.
TEST_F(WithdrawFormTest, AcceptedAmountsAreMailedAsTyped) {
    struct Case {
        const char* name;
        const char* minimum;
        std::string typed;
        const char* balance;
    };
    // An amount of 0 is a real request when the minimum allows it: it is mailed and takes nothing.
    // The blank before 150 stays in the mail but not in the arithmetic: 500 - 150 = 350.
    for (const Case& c : std::vector<Case>{
             {"0 with a minimum of 0", "0", "0", "500"},
             {"a blank before the number", "100", " 150", "350"},
         }) {
        SCOPED_TRACE(c.name);
        all.SeedTitle("maxwithdrawnamount", c.minimum);
        SetBalance("500");
        OpenForm();
        // Mails pile up over the rows, so each row counts from where it began.
        size_t mails = all.Mails().size();
        Send(c.typed);
        EXPECT_TRUE(Shown(kDone));
        EXPECT_EQ(Balance(), c.balance);
        ASSERT_EQ(all.Mails().size(), mails + 1);
        EXPECT_THAT(services::test::MailBody(all.Mails().back()), ::testing::StartsWith("YUX TOKEN AMOUNT: " + c.typed + "\r\n"));
        Tap(std::string(kDone) + "/ok");
        h.StepSeconds(0.3f);
    }
}

TEST_F(WithdrawFormTest, ADoubleTapSendsOnce) {
    OpenForm();
    TypeInto(std::string(kForm) + "/amount", "200");
    // Both taps are queued before a frame runs, so the second arrives while the first request is
    // still out. If both were sent, the balance would be 100 instead of 300.
    input.Tap(std::string(kForm) + "/send").Tap(std::string(kForm) + "/send");
    h.Step(6);
    ASSERT_TRUE(WaitFor([&] { return Shown(kDone); }));
    ASSERT_TRUE(all.Settle(h));
    EXPECT_EQ(Balance(), "300");
    EXPECT_EQ(all.Mails().size(), 1u);
}

TEST_F(WithdrawFormTest, AMailServerThatRefusesLeavesTheBalanceAndSaysSo) {
    all.mail().SetRefusing(true);
    OpenForm();
    Send("400");
    EXPECT_EQ(Message(), Language::GetText("TXT_NO_90024"));
    EXPECT_FALSE(Shown(kDone));
    EXPECT_EQ(Balance(), "500");
    EXPECT_TRUE(all.Mails().empty());
    // The next try is a new request.
    all.mail().SetRefusing(false);
    // This works only if the refused try took nothing: had it taken 400, the 100 left would not
    // cover a second 400.
    Send("400");
    EXPECT_TRUE(Shown(kDone));
    EXPECT_EQ(Balance(), "100");
}

// An answer lost on the way back leaves the request on the device: sent again, it is not taken twice.
TEST_F(WithdrawFormTest, ARequestWhoseAnswerWasLostIsSentAgainUnderItsId) {
    backend::test::FaultyProxy operators(all.Url("operators"));
    // The request reaches the server and only the answer is lost, so the two sides disagree about
    // what happened.
    operators.Arm("/Withdraw", backend::test::Fault::Drop);
    backend::Endpoints flaky = backendClient->endpoints();
    // Only the withdrawal server is reached through the proxy; the other addresses stay direct, so
    // sign-in and balance reads are not disturbed.
    flaky.operatorsUrl = operators.Url();
    auto client = std::make_shared<backend::Client>(flaky, &all.http());
    std::string error;
    std::optional<std::string> credential = backend::GuestCredential(engine::Application::persistentDataPath(), error);
    ASSERT_TRUE(credential) << error;
    // The guest credential kept on the device must lead back to the same player, or the new client
    // would work on another balance.
    ASSERT_EQ(backend::test::SignIn(h, *client, *credential), player);
    backend::Client::SetCurrent(client);
    OpenForm();
    Send("200");
    EXPECT_EQ(Message(), Language::GetText("TXT_NO_90025"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("WithdrawRequest"));
    EXPECT_EQ(Balance(), "300");  // the server took it; the answer was lost
    // The kept id lets the server see that it has done this request: it answers again without a
    // second mail. Taken as a new request it would leave 300 - 200 = 100.
    Send("200");
    EXPECT_TRUE(Shown(kDone));
    EXPECT_EQ(Balance(), "300");
    EXPECT_EQ(all.Mails().size(), 1u);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("WithdrawRequest"));
}

}  // namespace
