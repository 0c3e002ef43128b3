// The game-2 board model as the game-over dialogs see it. The model registers itself with SetCurrent
// while it lives; without one the dialogs' game-2 steps do nothing beyond closing.
#pragma once

class G2ResultHost {
  public:
    virtual ~G2ResultHost() = default;
    virtual int Score() const = 0;
    virtual void SetScore(int value) = 0;
    virtual int MaxScore() const = 0;
    virtual void SetFinishCount(int value) = 0;
    virtual void StartNewGame() = 0;
    // Raises the model's DoVedioRefresh when it is set.
    virtual void VedioRefresh() = 0;

    static G2ResultHost* Current() { return current_; }
    static void SetCurrent(G2ResultHost* host) { current_ = host; }

  private:
    static inline G2ResultHost* current_ = nullptr;
};
