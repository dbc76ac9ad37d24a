#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"

#include <QString>
#include <QStringList>

// Templates and data for the report tests: a page header, one master data band over
// "data" with a title and a stretching text, a footer with the page numbers.
namespace kit {

constexpr qreal topMarginMm = 10;
constexpr qreal bottomMarginMm = 12;
constexpr qreal footerHeight = 30;

inline QString headerText()
{
    return QStringLiteral("Hlavička sestavy");
}

inline QByteArray templateXml(const QString& bandExtras = QString(), const QString& pageExtras = QString())
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport>
  <TfrxReportPage PaperWidth="210" PaperHeight="297" LeftMargin="15" RightMargin="10" TopMargin="%1" BottomMargin="%2">
    <TfrxPageHeader Name="Zahlavi" Height="40">
      <TfrxMemoView Left="0" Top="0" Width="400" Height="22" Font.Name="Arial" Font.Height="-16" Font.Style="1" Text="%3"/>
      <TfrxLineView Left="0" Top="36" Width="699" Height="0"/>
    </TfrxPageHeader>
    <TfrxMasterData Name="Data" Height="56" DataSetName="data" Stretched="True">
      <TfrxMemoView Left="0" Top="4" Width="300" Height="20" Font.Name="Arial" Font.Style="1" Text="[data.&quot;NAZEV&quot;]"/>
      <TfrxMemoView Left="0" Top="26" Width="699" Height="20" Font.Name="Arial" StretchMode="smActualHeight" Frame.Typ="15" Text="[data.&quot;TEXT&quot;]"/>
      <TfrxLineView Left="0" Top="52" Width="699" Height="0"/>
      %4
    </TfrxMasterData>
    <TfrxPageFooter Name="Zapati" Height="%5">
      <TfrxMemoView Left="0" Top="6" Width="699" Height="20" Font.Name="Arial" HAlign="haCenter" Text="strana [Page#] z [TotalPages#]"/>
    </TfrxPageFooter>
    %6
  </TfrxReportPage>
</TfrxReport>
)")
        .arg(topMarginMm)
        .arg(bottomMarginMm)
        .arg(headerText(), bandExtras)
        .arg(footerHeight)
        .arg(pageExtras)
        .toUtf8();
}

// A text of `lines` lines, each naming its record and line, some long enough to wrap.
inline QString recordText(int record, int lines)
{
    QStringList out;
    for (int i = 1; i <= lines; ++i) {
        QString line
            = QStringLiteral("Záznam %1, řádek %2: Příliš žluťoučký kůň úpěl ďábelské ódy.").arg(record).arg(i);
        if (i % 3 == 0)
            line += QStringLiteral(" Pacientka udává bolesti zad, doporučen klid na lůžku, kontrola tlaku a cukru.");
        out << line;
    }
    return out.join(u'\n');
}

struct Data
{
    ds::ClientDataSet dataSet { { { "NAZEV", ds::FieldType::String, 0 }, { "TEXT", ds::FieldType::String, 0 } } };
    QStringList texts;

    explicit Data(const QList<int>& lineCounts)
    {
        dataSet.createDataSet();
        for (int i = 0; i < lineCounts.size(); ++i) {
            texts << recordText(i + 1, lineCounts.at(i));
            dataSet.append();
            dataSet.fieldByName("NAZEV").setValue(QStringLiteral("Záznam č. %1").arg(i + 1));
            dataSet.fieldByName("TEXT").setValue(texts.last());
            dataSet.post();
        }
        dataSet.first();
    }

    void attach(report::Report& r) const
    {
        r.setDataSource("data", std::make_shared<report::DataSetSource>(report::DataSetSource::allRows(&dataSet)));
    }
};

} // namespace kit
