/*
 * Draws a background image under a map and its credit over it, and fetches the files a view lacks.
 * One Impl holds the setting, tile cache, image sets and service tables that drawing, downloading
 * and the dialog share, so a change made in the dialog shows in the next draw. Fetch_Missing hands
 * a download plan to the prefetch, whose Finished signal calls the redraw callback. Drawing and
 * fetching do nothing while the background is hidden.
 */
#include "editor/ui/editor_background_view.h"

#include <QObject>

#include "accessories/background_fetch.h"
#include "accessories/background_image.h"
#include "accessories/background_tiles.h"
#include "accessories/rvmap.h"
#include "accessories/title_text.h"
#include "accessories/ui/background_dialog.h"
#include "attrdata/attribute_data.h"
#include "common/program_settings.h"
#include "common/text_file.h"
#include "draw/canvas.h"
#include "draw/map_pass.h"

struct Editor_Background_View::Impl {
    // The editor's progress label as the downloads' progress display.
    class Fetch_Progress : public Draw_Progress {
    public:
        ProgressLabel* Label = nullptr;
        void Start(const std::string& caption, int32_t maximum) override {
            if (Label) Label->Start(caption, maximum);
        }
        void Set(int32_t value) override {
            if (Label) Label->Set_Value(value);
        }
        void Hide() override {
            if (Label) Label->Set_Visible(false);
        }
    };

    Accessory_Setting style;  // only its background image is read
    Attribute_Data no_data;
    Tile_Cache tiles;
    RVMap image_sets;
    bool image_sets_read = false;
    Folder_Setting_Info own_folders;
    const Tile_Service_Tables* services = &Program_Tile_Services;
    // Before the prefetch: its destructor hides the progress display.
    Fetch_Progress progress;
    Background_Prefetch prefetch;
    std::function<void()> redraw;

    explicit Impl(std::string folder) : tiles(std::move(folder)) {}
    // The result points into this Impl and is built afresh for each call, so a change of service
    // tables counts from the next draw or download plan.
    Background_Sources Sources() { return {services, &tiles, &image_sets, 3}; }
    void Read_Image_Sets(const Folder_Setting_Info& folders) {
        if (image_sets_read) return;
        image_sets_read = true;  // once; an unusable folder is no error here
        const std::string& f = folders.Folder[Folder_RVMap];
        if (!f.empty()) image_sets.GetRVMapData(f);
    }
};

Editor_Background_View::Editor_Background_View(std::string cache_folder, std::function<void()> redraw)
    : d_(std::make_unique<Impl>(std::move(cache_folder))) {
    d_->redraw = std::move(redraw);
    // The view starts hidden, as Shown() accepts only -1.
    d_->style.Back_Image.Show = 0;
    d_->prefetch.Set_Progress(&d_->progress);
    // Capturing this is sound because the class can be neither copied nor moved: it owns a
    // unique_ptr and declares its destructor.
    QObject::connect(&d_->prefetch, &Background_Prefetch::Finished, &d_->prefetch, [this](int fetched, int) {
        if (fetched > 0 && d_->redraw) d_->redraw();
    });
}

// Cancelling here happens while the whole Impl is alive. Members are destroyed in reverse order,
// so redraw would already be gone when the prefetch's own destructor runs.
Editor_Background_View::~Editor_Background_View() { d_->prefetch.Cancel(); }

BackImage_Setting& Editor_Background_View::Setting() { return d_->style.Back_Image; }

bool Editor_Background_View::Shown() const { return d_->style.Back_Image.Show == -1; }

void Editor_Background_View::Set_Tile_Services(const Tile_Service_Tables* tables) {
    // The tables are kept by pointer, so they must outlive their use here; null goes back to the
    // program's own.
    d_->services = tables ? tables : &Program_Tile_Services;
}

std::string Editor_Background_View::Tile_Folder() { return d_->tiles.Folder(); }

void Editor_Background_View::Draw(Draw_Canvas& dc, const Map_Data& map) {
    if (!Shown()) return;
    Map_Draw_Record record;
    Map_Draw_Pass pass(dc, d_->no_data, map, d_->style, record);
    Draw_Background_Image(pass, d_->Sources());
}

void Editor_Background_View::Draw_Credit(Draw_Canvas& dc, const Map_Data& map) {
    if (!Shown()) return;
    Map_Draw_Record record;
    Map_Draw_Pass pass(dc, d_->no_data, map, d_->style, record);
    // The main window is hidden while the editor is open: the credit
    // stands at the top-left corner of the view.
    Draw_Background_Credit(pass, *d_->services, false);
}

void Editor_Background_View::Fetch_Missing(Draw_Canvas& dc, const Map_Data& map, ProgressLabel* progress) {
    if (!Shown()) return;
    // The label is set before the request so that the downloads report to it. The pointer is kept
    // after this call, so the label must live as long as downloads may report.
    d_->progress.Label = progress;
    d_->prefetch.Request(
        Plan_Background_Downloads(d_->style.Back_Image, dc.Context(), map.Current_Map_Info, d_->Sources()));
}

bool Editor_Background_View::Show_Dialog(QWidget* owner, const Map_Data& map, const Rect_Data& extent,
                                         Folder_Setting_Info* folders) {
    Folder_Setting_Info& f = folders ? *folders : d_->own_folders;
    d_->Read_Image_Sets(f);
    Background_Dialog_Data data{d_->style.Back_Image, f, d_->image_sets, *d_->services, map.Current_Map_Info, extent,
                                true};
    return Show_Background_Dialog(data, owner);
}
