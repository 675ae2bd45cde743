/*
 * Builds the sign-in page and drives it through LoginScreenState and AuthService. The constructor
 * builds the form, sets up a shake animation for the fields and calls refresh. refresh copies the
 * state's field errors, form error, password visibility and busy flag onto the widgets. Submitting
 * hands the typed texts to the state: rejected input shakes the fields, while accepted credentials
 * start the signIn coroutine. On success that coroutine emits signedIn; on failure it records the
 * refusal, refreshes, shakes and emits attemptFinished.
 */
#include "app/screens/login/login_screen.h"

#include "app/models/auth_failure.h"
#include "app/screens/login/session_page.h"
#include "app/screens/shell/shell_icons.h"
#include "app/services/auth_service.h"
#include "app/theme/app_style.h"
#include "app/theme/app_theme.h"
#include "app/widgets/circular_progress.h"
#include "app/widgets/easing_curves.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/whatsapp_link.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

constexpr int kFormWidth = 380;
constexpr int kBlobSide = 380;

// The soft violet circle drifting behind the page's top-right corner.
class GradientBlob : public QWidget
{
public:
    // Mouse events pass through the blob to the page. The drift runs from 0 to 1 over 18 seconds,
    // loops forever (loop count -1), eases with forthAndBackCurve, and moves the blob on every
    // value change.
    GradientBlob(const QColor &colour, QWidget *parent) : QWidget(parent), m_colour(colour)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_drift.setStartValue(0.0);
        m_drift.setEndValue(1.0);
        m_drift.setDuration(18000);
        m_drift.setLoopCount(-1);
        m_drift.setEasingCurve(forthAndBackCurve());
        QObject::connect(&m_drift, &QVariantAnimation::valueChanged, this, [this] { place(); });
        m_drift.start();
    }

    // The blob's top 100 pixels above the page and its right edge 80 pixels beyond it.
    void place()
    {
        // With a page 1000 wide, t = 0 puts the blob at x 700, y -100, spanning up to x 1080. At t
        // = 1 it sits at x 716, y -118.
        const qreal t = m_drift.currentValue().toDouble();
        const QWidget *page = parentWidget();
        setGeometry(page->width() - kBlobSide + 80 + qRound(16 * t), -100 - qRound(18 * t),
                    kBlobSide, kBlobSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The gradient is centred in the widget with a radius of half its side. It fades from the
        // colour at 16% opacity in the middle to fully transparent at the circle's edge.
        QRadialGradient gradient(QRectF(rect()).center(), kBlobSide / 2.0);
        QColor centre = m_colour;
        centre.setAlphaF(0.16);
        QColor rim = m_colour;
        rim.setAlpha(0);
        gradient.setColorAt(0, centre);
        gradient.setColorAt(1, rim);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(rect());
    }

private:
    QColor m_colour;
    QVariantAnimation m_drift;
};

} // namespace

// One labelled input of the form, with its message under the box.
class LoginField : public QWidget
{
public:
    LoginField(const QString &label, const QString &hint, const QString &icon, QWidget *parent)
        : QWidget(parent), m_icon(icon), m_edit(new QLineEdit(this)),
          m_error(sessionText({}, 12, QFont::Medium, AppTheme::of(parent).danger, this))
    {
        const AppPalette &palette = AppTheme::of(parent);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        layout->addWidget(sessionText(label, 13, QFont::DemiBold, palette.textSecondary, this));
        // User names and passwords are typed left to right, kept at the right edge.
        m_edit->setLayoutDirection(Qt::LeftToRight);
        alignToReadingStart(m_edit);
        m_edit->setPlaceholderText(hint);
        m_edit->setMinimumHeight(50);
        QFont f = m_edit->font();
        f.setPixelSize(14);
        m_edit->setFont(f);
        // The trailing action holds the field's icon; it starts empty because setError sets it.
        m_iconAction = m_edit->addAction(QIcon(), QLineEdit::TrailingPosition);
        layout->addWidget(m_edit);
        m_error->hide();
        layout->addWidget(m_error);
        // Applies the normal style and icon so the field looks right before the screen's first
        // refresh.
        setError(std::nullopt);
    }

    QLineEdit *edit() const { return m_edit; }
    QLabel *errorLabel() const { return m_error; }

    // One call sets the message and its visibility, the icon colour and the box's borders. With an
    // error, both the border and the focus border turn danger red. Otherwise they are the palette
    // border (written with its alpha via HexArgb) and the accent on focus.
    void setError(const std::optional<QString> &error)
    {
        const AppPalette &palette = AppTheme::of(this);
        m_error->setText(error.value_or(QString()));
        m_error->setVisible(error.has_value());
        const QColor accent = error ? palette.danger : palette.textSecondary;
        m_iconAction->setIcon(shellIcon(m_icon, accent, 18));
        m_edit->setStyleSheet(
            QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                           " border-radius: 12px; padding: 0 10px; }"
                           "QLineEdit:focus { border-color: %4; }")
                .arg(palette.surfaceHigh.name(), palette.textPrimary.name(),
                     error ? palette.danger.name() : palette.border.name(QColor::HexArgb),
                     error ? palette.danger.name() : palette.accent.name()));
    }

private:
    QString m_icon;
    QLineEdit *m_edit;
    QLabel *m_error;
    QAction *m_iconAction;
};

// Holds the two fields and draws them shifted sideways while the shake runs.
class ShakeBox : public QWidget
{
public:
    // The content is placed by hand rather than by a layout so it can be offset sideways. The size
    // hints below are forwarded from the content, so the form's layout sizes the box as it would
    // size the content.
    ShakeBox(QWidget *content, QWidget *parent) : QWidget(parent), m_content(content)
    {
        m_content->setParent(this);
    }

    void setOffset(double offset)
    {
        m_offset = qRound(offset);
        place();
    }
    int offset() const { return m_offset; }

    QSize sizeHint() const override { return m_content->sizeHint(); }
    QSize minimumSizeHint() const override { return m_content->minimumSizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return m_content->hasHeightForWidth() ? m_content->heightForWidth(width)
                                              : m_content->sizeHint().height();
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
    // When the content's size hint changes, for example when an error label appears, Qt posts
    // LayoutRequest to this box. updateGeometry passes the change on so the form's layout asks
    // again.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QWidget::event(event);
    }

private:
    // The content always fills the box, shifted horizontally by m_offset; whatever moves past the
    // edge is clipped.
    void place() { m_content->setGeometry(m_offset, 0, width(), height()); }

    QWidget *m_content;
    int m_offset = 0;
};

LoginScreen::LoginScreen(QWidget *parent) : QWidget(parent)
{
    setUpSessionPage(this, QStringLiteral("loginPage"));
    const AppPalette &palette = AppTheme::of(this);

    m_blob = new GradientBlob(palette.accent, this);
    // A 400 ms run from 0 to 1 whose values loginShakeOffset maps to pixel offsets. finished
    // resets the offset to 0, so the fields always end in place.
    m_shake.setDuration(400);
    m_shake.setStartValue(0.0);
    m_shake.setEndValue(1.0);
    connect(&m_shake, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_fields->setOffset(loginShakeOffset(value.toDouble()));
    });
    connect(&m_shake, &QVariantAnimation::finished, this, [this] { m_fields->setOffset(0); });

    // buildForm must run first, because RiseIn uses m_form and refresh reads every field widget.
    centreSessionColumn(this, buildForm(), 20);
    new RiseIn(m_form, 0, 400);
    refresh();
}

LoginScreen::~LoginScreen() = default;

QWidget *LoginScreen::buildForm()
{
    const AppPalette &palette = AppTheme::of(this);
    m_form = new QWidget(this);
    m_form->setFixedWidth(kFormWidth);
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildLogo(m_form), 0, Qt::AlignHCenter);
    column->addSpacing(26);
    auto *title = sessionText(QStringLiteral("دخول أصحاب المحلات والموظفين"), 22, QFont::ExtraBold,
                              palette.textPrimary, m_form);
    column->addWidget(title);
    column->addSpacing(6);
    column->addWidget(sessionText(QStringLiteral("أدخل اليوزر وكلمة المرور الخاصة فيك"), 13.5,
                                  QFont::Normal, palette.textSecondary, m_form));
    column->addSpacing(24);

    // Created without a parent. Adding the fields to fieldsLayout reparents them to this widget,
    // and ShakeBox then adopts it.
    auto *fields = new QWidget;
    auto *fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    fieldsLayout->setSpacing(16);
    m_username = new LoginField(QStringLiteral("اسم المستخدم"), QStringLiteral("اكتب اليوزر"),
                                QStringLiteral("person"), m_form);
    m_username->edit()->setObjectName(QStringLiteral("usernameField"));
    m_password = new LoginField(QStringLiteral("كلمة المرور"), QStringLiteral("اكتب كلمة المرور"),
                                QStringLiteral("lock"), m_form);
    m_password->edit()->setObjectName(QStringLiteral("passwordField"));
    // refresh finds this action by its object name to set its icon, so the name and that lookup
    // must agree.
    QAction *eye = m_password->edit()->addAction(QIcon(), QLineEdit::LeadingPosition);
    eye->setObjectName(QStringLiteral("togglePassword"));
    connect(eye, &QAction::triggered, this, [this] {
        m_state.toggleObscurePassword();
        refresh();
    });
    // Enter in the password field submits; the username field has no such connection.
    connect(m_password->edit(), &QLineEdit::returnPressed, this, [this] { submit(); });
    fieldsLayout->addWidget(m_username);
    fieldsLayout->addWidget(m_password);
    m_fields = new ShakeBox(fields, m_form);
    column->addWidget(m_fields);

    m_formError = sessionText({}, 13, QFont::DemiBold, palette.danger, m_form);
    m_formError->setObjectName(QStringLiteral("formError"));
    m_formError->setWordWrap(true);
    column->addSpacing(12);
    column->addWidget(m_formError);
    column->addSpacing(12);

    m_submit = new QPushButton(m_form);
    m_submit->setObjectName(QStringLiteral("signInButton"));
    styleSessionButton(m_submit, 15, 52);
    // A layout on the button itself centres the spinner and text over it. The content ignores the
    // mouse, so clicks still reach the button. refresh shows this content and clears the button's
    // text while busy.
    auto *busyRow = new QHBoxLayout(m_submit);
    m_busyContent = new QWidget(m_submit);
    m_busyContent->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *busyLayout = new QHBoxLayout(m_busyContent);
    busyLayout->setContentsMargins(0, 0, 0, 0);
    busyLayout->setSpacing(10);
    auto *spinner = new CircularProgress(m_busyContent, 18, 2);
    spinner->setObjectName(QStringLiteral("signInSpinner"));
    spinner->setColor(palette.onAccent);
    busyLayout->addWidget(spinner);
    busyLayout->addWidget(sessionText(QStringLiteral("جاري التحقق..."), 15, QFont::ExtraBold,
                                      palette.onAccent, m_busyContent));
    busyRow->addWidget(m_busyContent, 0, Qt::AlignCenter);
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(m_submit);
    column->addSpacing(22);
    column->addWidget(buildNote(m_form));
    return m_form;
}

QWidget *LoginScreen::buildLogo(QWidget *parent)
{
    const AppPalette &palette = AppTheme::of(this);
    auto *logo = new QWidget(parent);
    auto *layout = new QVBoxLayout(logo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *tile = sessionText(QStringLiteral("ز"), 26, QFont::Black, palette.onAccent, logo);
    tile->setFixedSize(52, 52);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 14px;").arg(palette.accent.name()));
    layout->addWidget(tile, 0, Qt::AlignHCenter);
    auto *name = sessionText(QStringLiteral("زلفانور"), 17, QFont::ExtraBold, palette.accent, logo);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    return logo;
}

QWidget *LoginScreen::buildNote(QWidget *parent)
{
    const AppPalette &palette = AppTheme::of(this);
    auto *note = new QWidget(parent);
    auto *layout = new QVBoxLayout(note);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *first = sessionText(QStringLiteral("الحساب يتسلمه من إدارة زلفانور فقط"), 12.5,
                              QFont::Normal, palette.textSecondary, note);
    layout->addWidget(first, 0, Qt::AlignHCenter);
    auto *second = sessionText({}, 12.5, QFont::Normal, palette.textSecondary, note);
    second->setObjectName(QStringLiteral("supportLink"));
    second->setTextFormat(Qt::RichText);
    second->setText(QStringLiteral("إذا ماعندك حساب، <a href=\"support\" style=\"color:%1;"
                                   " text-decoration: underline;\">تواصل وياهم</a>")
                        .arg(palette.accent.name()));
    second->setCursor(Qt::PointingHandCursor);
    connect(second, &QLabel::linkActivated, this, [this] { openLoginSupportWhatsapp(); });
    layout->addWidget(second, 0, Qt::AlignHCenter);
    return note;
}

void LoginScreen::openLoginSupportWhatsapp()
{
    // A captureless, immediately invoked coroutine, so it never touches the page after a
    // suspension. Its by-value parameters live in the coroutine frame. Every failure is swallowed.
    [](QString message, QString phone) -> QCoro::Task<> {
        try {
            co_await openWhatsapp(std::move(message), std::move(phone));
        } catch (...) {
            // The page has nothing to report when neither link opens.
        }
    }(QStringLiteral("هلا، ماعندي حساب بزلفانور وأريد أسوي وحدة."), supportWhatsappNumber());
}

void LoginScreen::refresh()
{
    m_username->setError(m_state.usernameError());
    m_password->setError(m_state.passwordError());
    m_password->edit()->setEchoMode(m_state.obscurePassword() ? QLineEdit::Password
                                                              : QLineEdit::Normal);
    const QList<QAction *> actions = m_password->edit()->actions();
    for (QAction *action : actions) {
        // The toggle shows eye_off while the password is hidden and eye while it is shown.
        if (action->objectName() == QLatin1String("togglePassword"))
            action->setIcon(shellIcon(m_state.obscurePassword() ? QStringLiteral("eye_off")
                                                                : QStringLiteral("eye"),
                                      AppTheme::of(this).textSecondary, 18));
    }
    m_formError->setText(m_state.formError().value_or(QString()));
    m_formError->setVisible(m_state.formError().has_value());
    m_submit->setEnabled(!m_state.busy());
    m_submit->setText(m_state.busy() ? QString() : QStringLiteral("دخول"));
    m_busyContent->setVisible(m_state.busy());
}

void LoginScreen::playShake()
{
    ++m_shakeCount;
    // Stopping first makes a shake requested during a running one begin again from the start.
    m_shake.stop();
    m_shake.start();
}

void LoginScreen::submit()
{
    // The busy flag is read before m_state.submit, so the check reflects the state when the press
    // arrived. A press while busy still passes through the state, but its result is ignored.
    const bool wasBusy = m_state.busy();
    const auto credentials = m_state.submit(m_username->edit()->text(), m_password->edit()->text());
    if (wasBusy)
        return;
    refresh();
    // Empty credentials mean the state rejected the input. refresh has already shown its messages,
    // and the shake draws the eye to them.
    if (!credentials) {
        playShake();
        return;
    }
    // The returned task is not awaited; signing in continues on its own.
    signIn(*credentials);
}

QCoro::Task<> LoginScreen::signIn(LoginScreenState::Credentials credentials)
{
    // self detects the screen being destroyed during the await; every member access after co_await
    // is guarded by it.
    QPointer<LoginScreen> self(this);
    std::optional<QString> refusal;
    bool unexpected = false;
    m_signingIn = true;
    try {
        // The service lives in this frame, so a page closed meanwhile leaves it intact.
        AuthService auth;
        co_await auth.loginWithUsername(credentials.username, credentials.password);
        if (self) {
            m_signingIn = false;
            emit signedIn(); // the gate takes over from here
        }
        co_return;
    } catch (const AuthFailure &failure) {
        // An AuthFailure's message goes to the state as the refusal. Any other exception counts as
        // unexpected and gets the state's generic failure.
        refusal = failure.message();
    } catch (...) {
        unexpected = true;
    }
    // If the page is gone, nothing of it is touched.
    if (!self)
        co_return;
    m_signingIn = false;
    if (unexpected)
        m_state.failUnexpected();
    else
        m_state.failWith(*refusal);
    refresh();
    playShake();
    // attemptFinished is emitted only on failure; success emits signedIn instead.
    emit attemptFinished();
}

void LoginScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cast is needed because m_blob is held as a plain QWidget pointer. place depends on the
    // page width, so it reruns on every resize. lower keeps the blob beneath the form.
    static_cast<GradientBlob *>(m_blob)->place();
    m_blob->lower();
}

} // namespace zelvanor
