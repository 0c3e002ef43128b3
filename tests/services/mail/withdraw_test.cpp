#include <gmock/gmock.h>

#include "services/mail/withdraw.h"
#include "tests/services/standins_fixture.h"

namespace mail {
namespace {

using ::testing::HasSubstr;

class WithdrawTest : public ::testing::Test {
protected:
    // The tests below reckon with these two numbers: a balance of 500 and a minimum of 100. A
    // withdrawal of 150 leaves 350, 99 is too little and 501 too much.
    void SetUp() override {
        ASSERT_TRUE(all.started());
        player = backend::test::SignIn(h, *client, "withdraw-guest");
        backend::test::CallFunction(h, *client, backend::fn::InitAccount);
        all.Seed(player, "VADAZAZO", "500");
        all.SeedTitle("maxwithdrawnamount", "100");
    }
    // The callback that runs fills one of the two. Both stay empty if the wait runs out, so check
    // before dereferencing.
    struct Answer {
        std::optional<std::string> balance;
        std::optional<backend::Error> error;
    };
    // Sends the requests side by side and waits for every answer.
    std::vector<Answer> Send(const std::vector<std::pair<std::string, std::string>>& requests,
                             const std::string& contractId = "") {
        // Sized before the first request, so callbacks can write by index and the answers keep the
        // order of the requests, whichever arrives first.
        std::vector<Answer> answers(requests.size());
        int answered = 0;
        // The index is captured by value because the loop moves on while requests are still open;
        // the shared locals are captured by reference.
        for (size_t i = 0; i < requests.size(); ++i)
            client->RequestWithdrawal(
                requests[i].first, contractId, requests[i].second, {},
                [&, i](const std::string& balance) {
                    answers[i].balance = balance;
                    ++answered;
                },
                [&, i](const backend::Error& e) {
                    answers[i].error = e;
                    ++answered;
                });
        // Refusals count as answers too, so a failing request ends the wait as well.
        EXPECT_TRUE(engine::testing::PumpUntil(h, [&] { return answered == static_cast<int>(requests.size()); }, 20));
        return answers;
    }
    Answer SendOne(const std::string& typed, const std::string& id, const std::string& contractId = "") {
        return Send({{typed, id}}, contractId)[0];
    }
    // A missing balance turns into a text that matches no expected amount, so the comparison fails
    // readably.
    std::string Balance() { return all.Stored(player, "VADAZAZO").value_or("<absent>"); }

    engine::testing::Harness h;
    services::test::AllStandIns all;
    std::shared_ptr<backend::Client> client = all.NewBackendClient();
    std::string player;
};

TEST_F(WithdrawTest, TheRequestIsMailedAsTypedAndDebitedOnce) {
    const std::string wallet = "0x" + std::string(40, 'a');
    Answer sent = SendOne(" 150", "request-0001", wallet);
    ASSERT_TRUE(sent.balance) << sent.error->Report();
    EXPECT_EQ(*sent.balance, "350");
    EXPECT_EQ(Balance(), "350");
    std::vector<std::string> mails = all.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(services::test::MailHeader(mails[0], "Subject"), "YUX Withdrawn Request");
    EXPECT_EQ(services::test::MailHeader(mails[0], "From"), "<operators@puzzle-trio.test>");
    EXPECT_EQ(services::test::MailHeader(mails[0], "Content-Type"), "text/plain; charset=UTF-8");
    // The two spaces before 150 are the label's own and the blank that was typed: the mail keeps
    // the text, while the debit uses the parsed number, 500 - 150 = 350.
    EXPECT_EQ(services::test::MailBody(mails[0]),
              "YUX TOKEN AMOUNT:  150\r\nContract ID: " + wallet + "\r\nPlayfabID: " + player + "\r\n");

    // The same request again, twice at once and once more later: the first answer, nothing more.
    for (const Answer& again : Send({{" 150", "request-0001"}, {" 150", "request-0001"}})) EXPECT_EQ(again.balance, "350");
    // The repeats leave out the wallet and still get the first answer.
    EXPECT_EQ(SendOne(" 150", "request-0001").balance, "350");
    EXPECT_EQ(Balance(), "350");
    EXPECT_EQ(all.Mails().size(), 1u);
}

TEST_F(WithdrawTest, TwoTapsAtOnceDebitAndMailOnce) {
    // Three separate debits of 200 could not leave 300: two would leave 100, and the third would
    // not fit.
    std::vector<Answer> answers = Send({{"200", "double-tap-1"}, {"200", "double-tap-1"}, {"200", "double-tap-1"}});
    for (const Answer& a : answers) EXPECT_EQ(a.balance, "300");
    EXPECT_EQ(Balance(), "300");
    EXPECT_EQ(all.Mails().size(), 1u);
}

TEST_F(WithdrawTest, AMailThatCannotBeSentGivesTheAmountBack) {
    all.mail().SetRefusing(true);
    Answer failed = SendOne("400", "refused-0001");
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->error, refusal::MailFailed);
    EXPECT_EQ(Balance(), "500");
    EXPECT_EQ(SendOne("400", "refused-0001").error->error, refusal::MailFailed);  // answered as before
    all.mail().SetRefusing(false);
    // The refusal sticks to the request id even when mail works again. A new id is needed to try
    // once more, and 500 - 400 = 100 then shows that the failed attempt cost nothing.
    EXPECT_EQ(SendOne("400", "refused-0001").error->error, refusal::MailFailed);
    EXPECT_TRUE(all.Mails().empty());
    EXPECT_EQ(SendOne("400", "retried-0002").balance, "100");
    EXPECT_EQ(all.Mails().size(), 1u);
}

TEST_F(WithdrawTest, RefusedRequestsChangeNothing) {
    struct Case {
        const char* name;
        std::string typed;
        std::string id;
        std::string contractId;
        const char* error;
    };
    // The ids differ so that no case gets the remembered answer of another. 501 and 99 lie one
    // step outside the balance and the minimum.
    for (const Case& c : std::vector<Case>{
             {"beyond the balance", "501", "case-0001", "", refusal::NotEnough},
             {"below the minimum", "99", "case-0002", "", refusal::BelowMinimum},
             {"negative", "-5", "case-0003", "", refusal::InvalidAmount},
             {"blank", " ", "case-0004", "", refusal::InvalidAmount},
             {"a line break", "150\n", "case-0005", "", refusal::InvalidAmount},
             {"a fraction", "150.5", "case-0006", "", refusal::InvalidAmount},
             {"a short request id", "150", "abc", "", "InvalidParams"},
             {"a wallet address that is not one", "150", "case-0007", "0x12\r\nBcc: x@y", "InvalidParams"},
         }) {
        SCOPED_TRACE(c.name);
        Answer refused = SendOne(c.typed, c.id, c.contractId);
        ASSERT_TRUE(refused.error);
        EXPECT_EQ(refused.error->error, c.error);
    }
    EXPECT_EQ(Balance(), "500");
    EXPECT_TRUE(all.Mails().empty());
}

TEST_F(WithdrawTest, OnlyTheOperatorsServerRunsTheWithdrawalFunctions) {
    // The signed-in player calls the debit and refund functions directly, without going through a
    // withdrawal request.
    for (const char* function : {backend::fn::DebitWithdrawal, backend::fn::RefundWithdrawal}) {
        SCOPED_TRACE(function);
        backend::test::Outcome<nlohmann::json> call;
        client->ExecuteCloudScript(function, {{"amount", 100}}, {}, call.Done(), call.Fail());
        ASSERT_TRUE(call.Await(h));
        ASSERT_TRUE(call.error);
        EXPECT_EQ(call.error->error, "NotAuthorized");
    }
    EXPECT_EQ(Balance(), "500");
}

TEST(WithdrawAmountTest, TheTypedTextIsAWholeNumberWithBlanksAroundIt) {
    struct Case {
        const char* typed;
        std::optional<int64_t> amount;
    };
    // Blanks means spaces here: a tab or a line break gives no amount. Zero and negative numbers
    // do parse, so refusing -5 above is a separate step from parsing. The row of nines is larger
    // than the int64_t maximum, 9223372036854775807.
    for (const Case& c : std::vector<Case>{{"150", 150}, {" 150 ", 150}, {"+7", 7}, {"-3", -3}, {"0", 0},
                                           {"", std::nullopt}, {"   ", std::nullopt}, {"1 000", std::nullopt},
                                           {"12\t", std::nullopt}, {"\n5", std::nullopt}, {"5e3", std::nullopt},
                                           {"9999999999999999999", std::nullopt}, {"-", std::nullopt}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ParseWithdrawAmount(c.typed), c.amount);
    }
}

}  // namespace
}  // namespace mail
