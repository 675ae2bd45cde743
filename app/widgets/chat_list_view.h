#pragma once

#include <QListView>

#include <optional>

namespace zelvanor {

class ChatBubbleDelegate;

// The bubbles of a thread in a list that measures only the rows in and near its view: the
// others keep their guessed heights, so opening a long thread costs the same as a short one.
// When measuring changes rows above the view, the view moves with them, so what the user reads
// stays where it is; at the end of the list it stays at the end.
class ChatListView : public QListView
{
    Q_OBJECT
public:
    explicit ChatListView(QWidget *parent = nullptr);

    ChatBubbleDelegate *bubbles() const { return m_bubbles; }
    // The newest message at the bottom, its rows measured first.
    void jumpToEnd();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Measures the rows from `first` to `last`; returns how much the rows above `anchor`
    // grew, or nullopt when no row changed.
    std::optional<int> measureRows(int first, int last, int anchor);
    void measureNearView();
    void measureEnd();

    ChatBubbleDelegate *m_bubbles;
    bool m_measuring = false;
};

} // namespace zelvanor
