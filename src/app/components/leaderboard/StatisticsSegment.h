#pragma once
#include "platform/display/MovieClip.h"

#include <QString>
#include <memory>

namespace fenmark {

class BouncyBar;
class MainSwf;

// One statistic: its name, and inside statsDisplay the player's and the field's bars with their
// labels beside them.
class StatisticsSegment : public rt::MovieClip {
public:
    StatisticsSegment();
    ~StatisticsSegment() override;
    QString className() const override { return QStringLiteral("StatisticsSegment"); }

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }
    const QString& statName() const { return _statName; }
    void setStatName(const QString& v);
    const QString& statLabel() const { return _statLabel; }
    void setStatLabel(const QString& v);
    const QString& fieldLabel() const { return _fieldLabel; }
    void setFieldLabel(const QString& v);

    // Spring the row's own two bars (not the ones inside statsDisplay).
    void updateStatBar(double width, double delay);
    void updateFieldBar(double width, double delay);

    const std::shared_ptr<rt::MovieClip>& statsDisplay() const { return statsDisplay_; }
    // The bars the screen scales, inside statsDisplay.
    const std::shared_ptr<BouncyBar>& displayStatBar() const { return displayStatBar_; }
    const std::shared_ptr<BouncyBar>& displayFieldBar() const { return displayFieldBar_; }

    std::shared_ptr<BouncyBar> fieldBar;
    std::shared_ptr<BouncyBar> statBar;

    static inline const QString PLAYER_COLOUR = QStringLiteral("#005A87");
    static inline const QString FIELD_COLOUR = QStringLiteral("#C10000");

private:
    void setLabel(const QString& fieldName, const QString& text, const QString& colour);

    std::weak_ptr<MainSwf> _docClass;
    QString _statName, _statLabel, _fieldLabel;
    int _nameTextSize = 18;
    QString _nameTextColor = QStringLiteral("#000000");
    int _labelTextSize = 14;
    std::shared_ptr<rt::MovieClip> statsDisplay_;
    std::shared_ptr<BouncyBar> displayStatBar_;
    std::shared_ptr<BouncyBar> displayFieldBar_;
};

} // namespace fenmark
