/*
 * Turns two flat, ordered row tables into nested Qt menus. A row's depth, compared with that of
 * the row after it, decides whether it becomes a submenu or a single item, so the order of the
 * rows is the structure. Build_Editor_Menus walks the depth 0 rows and hands the rows below them
 * to Add_Rows, which calls itself for deeper levels and returns the index where its caller goes
 * on. The bar and the popups share that routine, so a change to it affects both. The names set on
 * the Qt objects let other code find an item after the build.
 */
#include "editorwindow/ui/editor_menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

// Children stand directly below their parent, one level deeper; a row must not skip a level,
// because Add_Rows opens submenus one level at a time. For example mnuSokutiConvert (2) is
// followed by two rows at depth 3 and becomes a submenu of two items; mnuConvert_XY2IdoKedo, back
// at depth 2, is its sibling again.
const std::vector<Editor_Menu_Row>& Editor_Menu_Bar() {
    // Built on the first call and kept until the program ends, so the returned reference, and the
    // row references the builder holds while it recurses, stay valid.
    static const std::vector<Editor_Menu_Row> rows = {
        {0, "ファイル(&F)", "mnuFile"},
        {1, "新規作成(&N)", "mnuNew", "Ctrl+N"},
        {1, "地図ファイル読み込み(&O)", "mnuReadMapFile", "Ctrl+O"},
        {1, "地図ファイル保存(&S)", "mnuSaveMapFile[0]", "Ctrl+S"},
        {1, "名前を付けて地図ファイル保存(&A)", "mnuSaveMapFile[1]"},
        {1, "-", "mnuCut"},
        {1, "地図ファイルの挿入(&I)", "InsertMapFile"},
        {1, "-", "mnuCutA"},
        {1, "シェープファイル出力(&E)", "mnuShapeFileOut"},
        {1, "地図ファイル結合(&C)", "mnuMapCombine"},
        {1, "-", "mnuCut2"},
        {1, "マップエディタの終了(&X)", "mnuMapEditorEnd"},
        {1, "-", "mnuCut8"},
        {0, "編集(&E)", "mnuEdit"},
        {1, "オブジェクト名関係(&O)", "mnuObjectName"},
        {2, "オブジェクト名検索(&F)", "mnuSearch_Object", "Ctrl+F"},
        {2, "オブジェクト番号検索(&S)", "mnuSearch_Object_by_Number"},
        {2, "オブジェクト名置換(&E)", "mnuReplaceObjectName"},
        {2, "オブジェクト名一括変換(&A)", "mnuChangeAllObjectName"},
        {2, "ｸﾘｯﾌﾎﾞｰﾄﾞへｵﾌﾞｼﾞｪｸﾄ名のコピー(&C)", "mnuObjectNameCopy"},
        {2, "オブジェクト名の割り当て(&N)", "mnuSet_Object_Name"},
        {2, "同一オブジェクト名のオブジェクトを結合(&O)", "mnuCombineSameNameObjecs"},
        {2, "集成オブジェクトにまとめて設定(&B)", "mnuSetAggrObject"},
        {2, "代表点座標一括設定(&P)", "mnuCenterPSet"},
        {1, "点オブジェクトの取り込み(&P)", "mnuGetPointObject"},
        {2, "２地点位置指定(&2)", "mnuGetPointObject_TwoPoints"},
        {2, "緯度経度(&I)", "mnuGetPointObject_IdoKeido_HeimenTyokkaku[0]"},
        {2, "平面直角座標系(&H)", "mnuGetPointObject_IdoKeido_HeimenTyokkaku[1]"},
        {1, "メッシュオブジェクトの作成(&M)", "mnuMakeMeshObjectBase"},
        {1, "-", "mnuCutB"},
        {1, "ライン関係(&L)", "mnuLine"},
        {2, "ライン番号指定検索(&S)", "mnuSearch_Line"},
        {2, "ライン結合(&C)", "mnuLineConnect"},
        {2, "ポイント・ループ間引き(&T)", "mnuThinningPoint"},
        {2, "ラインを交点で切断(&R)", "mnuCutLine_by_CrossPoint"},
        {2, "ラインの共有部分を別ラインに(&P)", "mnuTopologyStructureLine"},
        {2, "端点結合(&N)", "mnuNodalPointMake"},
        {1, "ラインの取り込み(&S)", "mnuGetLine"},
        {1, "-", "mnuCut5"},
        {1, "画像のコピー(&B)", "mnuCopyBitMap"},
        {1, "-", "mnuCut9"},
        {1, "初期属性データ編集(&D)", "mnuDefAttDataEdit"},
        {0, "地図データ取得(&M)", "mnuImportData"},
        {1, "白地図処理(&W)", "mnuMapScan"},
        {1, "数値地図(&S)", "mnuSuchiTizu"},
        {2, "数値地図2500（空間データ基盤）独自形式版", "mnuSuchiTizuData[0]"},
        {2, "数値地図2500（空間データ基盤）地理情報標準対応版", "mnuSuchiTizuData[1]"},
        {2, "数値地図5000（土地利用）", "mnuSuchiTizuData[2]"},
        {2, "数値地図25000（空間データ基盤）", "mnuSuchiTizuData[3]"},
        {2, "数値地図25000（土地条件）", "mnuSuchiTizuData[4]"},
        {2, "数値地図25000,200000（行政界・海岸線）", "mnuSuchiTizuData[5]"},
        {2, "数値地図25000（行政界・海岸線）平成16年度版以降", "mnuSuchiTizuData[6]"},
        {2, "数値地図500万（総合）", "mnuSuchiTizuData[7]"},
        {1, "基盤地図情報(&B)", "mnuKibanTizu"},
        {1, "国土数値情報(&K)", "mnuKokudo"},
        {2, "旧フォーマット(&O)", "mnuKokudoData[0]"},
        {2, "JPGIS1.0準拠データ(&N)", "mnuKokudoData[1]"},
        {1, "シェープファイル(&P)", "mnuShapeFile"},
        {1, "Export(e00)形式ファイル(&E)", "mnuE00"},
        {1, "標高データから等高線取得(&M)", "mnuMeshAltitude"},
        {2, "等高線取得(&C)", "mnuMesh"},
        {2, "SRTM30ファイル分割(&S)", "mnuSRTM30Conv"},
        {1, "統計GIS国勢調査小地域データ(&C)", "mnuCensusSmallArea"},
        {0, "時空間モード(&T)", "mnuEditMode"},
        {1, "時空間モード(&T)", "mnuTimeMode"},
        {1, "時間情報の一括設定(&A)", "mnuAutoTimeObjectSet"},
        {1, "継承データ一覧(&S)", "mnuSuccesionView"},
        {1, "オブジェクト名変更一覧(&O)", "mnuObjectNameChangeView"},
        {0, "設定(&S)", "mnuSet"},
        {1, "スケール・緯度経度設定", "mnuScaleIdokedo"},
        {2, "スケール設定(&S)", "mnuScaleIdokedoSet[0]"},
        {2, "緯度経度設定(&I)", "mnuScaleIdokedoSet[1]"},
        {1, "線種設定(&L)", "mnuLineKind"},
        {2, "線種設定(&L)", "mnuLinePat"},
        {2, "線種統合(&C)", "mnuLineKindCombine"},
        {1, "オブジェクトグループ設定(&O)", "mnuObjKind"},
        {2, "オブジェクトグループ設定(&O)", "mnuObjectkindUseLine"},
        {2, "オブジェクトグループ統合(&C)", "mnuObjKindCombine"},
        {1, "方位設定(&C)", "mnuCompass"},
        {2, "方位設定(&C)", "mnuCompassset"},
        {2, "地図回転(&T)", "mnuMapKaiten"},
        {1, "-", "mnuCut6"},
        {1, "座標変換(&Z)", "mnuConvZahyo"},
        {2, "緯度経度座標系の測地系変換(&S)", "mnuSokutiConvert"},
        {3, "日本測地系→世界測地系(&N)", "mnuConvert_Tokyo97toITRF94"},
        {3, "世界測地系→日本測地系(&S)", "mnuConvert_ITRF94toTokyo97"},
        {2, "平面直角座標系を緯度経度座標に変換(&H)", "mnuConvert_XY2IdoKedo"},
        {2, "緯度経度指定平行移動", "mnuIdokedoMove"},
        {2, "測地系を入れ替える(&R)", "mnuReplace_ITRF94_Tokyo97"},
        {1, "投影法変換(&P)", "mnuProjectionConvert"},
        {1, "-", "mnuCut7"},
        {1, "背景画像設定(&B)", "mnuWMSBackImage"},
        {1, "初期属性表示設定(&D)", "mnuDefAtrShow"},
        {1, "-", "mnuCutZ"},
        {1, "地図情報(&I)", "mnuMapInfo"},
        {2, "地図情報の表示(&I)", "mnuMapInformation"},
        {2, "地図ファイルのコメント(&C)", "mnuFMapComment"},
        {2, "地図の精度(&D)", "mnuMapDetail"},
        {1, "オプション(&O)", "mnuOption"},
        {0, "ヘルプ(&H)", "mnyHelp"},
    };
    return rows;
}

// Captions of the depth 0 rows are close to their names but not always equal: one popup has the
// caption mnuLinecommand and the name mnuLineCommand. Object names are case-sensitive in Qt, so a
// lookup has to use the third column's counterpart in the row, the name. The order of the depth 0
// rows is also the order of the vector from Build_Editor_Menus; a popup inserted in the middle
// shifts the index of those after it.
const std::vector<Editor_Menu_Row>& Editor_Popup_Menus() {
    static const std::vector<Editor_Menu_Row> rows = {
        {0, "mnuRangeMenu", "mnuRangeMenu"},
        {1, "拡大表示", "mnuMultiSelect[0]"},
        {1, "複数ライン選択", "mnuMultiSelect[1]"},
        {1, "複数オブジェクト選択", "mnuMultiSelect[2]"},
        {0, "mnuLineMenu", "mnuLineMenu"},
        {1, "ポイント削除", "mnuLineMenu4[0]"},
        {1, "ライン分割", "mnuLineMenu4[1]"},
        {1, "結節点化", "mnuLineMenu4[2]"},
        {1, "ループ化", "mnuLineMenu4[3]"},
        {1, "ポイント挿入", "mnuLineMenu4[4]"},
        {1, "複数ポイント挿入", "mnuLineMenu4[5]"},
        {2, "２ポイント挿入", "mnuInsertLinePoint[0]"},
        {2, "３ポイント挿入", "mnuInsertLinePoint[1]"},
        {2, "４ポイント挿入", "mnuInsertLinePoint[2]"},
        {2, "５ポイント挿入", "mnuInsertLinePoint[3]"},
        {1, "近接点に重ねる", "mnuLineMenu4[6]"},
        {0, "mnuLinecommand", "mnuLineCommand"},
        {1, "登録", "mnuRegLine"},
        {1, "キャンセル", "mnuCancelLine"},
        {1, "コピー", "mnuCopySoloLine"},
        {1, "ポイント座標コピー", "mnuLinePointCopy"},
        {0, "mnuMultiLine", "mnuMultiLine"},
        {1, "ｺﾋﾟｰ", "mnuCopyMultiLine"},
        {1, "ポイント座標コピー", "mnuMultiLinePointCopy"},
        {0, "mnuMultiObject", "mnuMultiObject"},
        {1, "ｺﾋﾟｰ", "mnuCopyMyltiObject"},
        {0, "mnuObjectCommand", "mnuObjectCommand"},
        {1, "登録", "mnuRegObject"},
        {1, "キャンセル", "mnuCancelObject"},
        {1, "コピー", "mnuCopySoloObject"},
        {1, "全ライン選択", "mnuAllLineObjectSelect"},
        {1, "初期属性設定", "mnuObjDefAttrSet"},
        {0, "mnuFirstMenu", "mnuFirstMenu"},
        {1, "貼り付け", "mnuPaste"},
        {0, "mnuObjectLineSelect", "mnuObjectLineSelect"},
        {1, "使用しない", "mnuObjectLineRemove"},
        {1, "使用期間の設定", "mnuObjectLineTimeSet"},
        {0, "mnuAggrObjectUse", "mnuAggrObjectUse"},
        {1, "構成からはずす", "mnuAggrObjectUseRemove"},
        {1, "構成期間の設定", "mnuAggrObjectUseTimeSet"},
    };
    return rows;
}

namespace {

// Adds the rows after `at` (depth `depth`) to `menu`; returns the next row.
size_t Add_Rows(QWidget& owner, QMenu* menu, const std::vector<Editor_Menu_Row>& rows, size_t at, int depth) {
    // A shallower row ends this level and is left for the caller, which sees it at the returned
    // index.
    while (at < rows.size() && rows[at].Depth >= depth) {
        const Editor_Menu_Row& r = rows[at];
        // A row is a submenu just when the next row is deeper; nothing in the row itself says so.
        // The bounds test comes first because the last row has no successor.
        const bool has_items = at + 1 < rows.size() && rows[at + 1].Depth > r.Depth;
        QAction* a = nullptr;
        // Tested before has_items, so a separator never opens a submenu. Separators still get an
        // object name below, but are neither disabled nor marked.
        if (QString::fromUtf8(r.Caption) == "-") {
            a = menu->addSeparator();
        } else if (has_items) {
            QMenu* sub = menu->addMenu(QString::fromUtf8(r.Caption));
            // The menu and its action carry the same name, so a search by name succeeds for either
            // a QMenu or a QAction.
            sub->setObjectName(r.Name);
            a = sub->menuAction();
            a->setObjectName(r.Name);
            // The recursive call consumes the whole submenu and moves `at` past it; the `continue`
            // then skips the `++at` below, which would otherwise drop the row after the submenu.
            // The submenu's own action stays enabled and unmarked, since it opens a menu and runs
            // no command.
            at = Add_Rows(owner, sub, rows, at + 1, depth + 1);
            continue;
        } else {
            a = menu->addAction(QString::fromUtf8(r.Caption));
            // While disabled, the action does not react to its shortcut either, so Ctrl+S does
            // nothing until the item is enabled.
            a->setEnabled(false);
            a->setProperty("zv_awaiting", true);
        }
        a->setObjectName(r.Name);
        // Rows without a shortcut hold the default empty string, not null, so reading the first
        // character is valid for them.
        if (*r.Shortcut) a->setShortcut(QKeySequence(QString::fromUtf8(r.Shortcut)));
        ++at;
    }
    return at;
}

}  // namespace

// Both loops step by the index Add_Rows returns. With the popup table, row 0 is mnuRangeMenu and
// rows 1 to 3 are its items; Add_Rows starts at 1 and returns 4, the row of mnuLineMenu. Since it
// starts at i + 1 and never goes back, the loops always advance.
std::vector<QMenu*> Build_Editor_Menus(QMainWindow& window) {
    const std::vector<Editor_Menu_Row>& bar = Editor_Menu_Bar();
    for (size_t i = 0; i < bar.size();) {
        const Editor_Menu_Row& r = bar[i];
        const bool has_items = i + 1 < bar.size() && bar[i + 1].Depth > 0;
        // A bar row without items becomes a plain action instead of an empty menu. This is the
        // case for the last row, mnyHelp, which is then disabled and marked like any other
        // command.
        if (!has_items) {
            QAction* a = window.menuBar()->addAction(QString::fromUtf8(r.Caption));
            a->setObjectName(r.Name);
            a->setEnabled(false);
            a->setProperty("zv_awaiting", true);
            ++i;
            continue;
        }
        QMenu* m = window.menuBar()->addMenu(QString::fromUtf8(r.Caption));
        m->setObjectName(r.Name);
        m->menuAction()->setObjectName(r.Name);
        i = Add_Rows(window, m, bar, i + 1, 1);
    }
    std::vector<QMenu*> popups;
    const std::vector<Editor_Menu_Row>& pop = Editor_Popup_Menus();
    for (size_t i = 0; i < pop.size();) {
        // The window is the parent and so deletes the popup; the returned pointers do not own it.
        // The popup is not added to the menu bar, so it appears only when some code opens it.
        QMenu* m = new QMenu(QString::fromUtf8(pop[i].Caption), &window);
        m->setObjectName(pop[i].Name);
        m->menuAction()->setObjectName(pop[i].Name);
        popups.push_back(m);
        i = Add_Rows(window, m, pop, i + 1, 1);
    }
    return popups;
}
