#pragma once

#include <QListView>

namespace zelvanor {

// A list view with free space above its first row and below its last, inside its frame.
class PaddedListView : public QListView
{
    Q_OBJECT
public:
    explicit PaddedListView(int top, int bottom, QWidget *parent = nullptr) : QListView(parent)
    {
        setViewportMargins(0, top, 0, bottom);
    }
};

} // namespace zelvanor
