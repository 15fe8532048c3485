/*
 * Draws, fetches and edits the background picture of one map window, with all state kept in Impl.
 * One setting is in force at a time, the bound one or the view's own, and callers reach it through
 * Back(). Draw and Draw_Credit wrap it in a short-lived Map_Draw_Pass. Fetch_Missing plans the
 * files the view lacks and hands them to the prefetch, whose Finished signal leads to the window's
 * redraw. Views over one cache folder share a Tile_Cache, so they look for tiles in the same
 * place.
 */
#include "accessories/ui/background_view.h"

#include <QObject>
#include <map>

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

namespace {

// The run's tile cache of a cache folder: the views over the same folder
// (the output window's and the map editor's) share one, which goes with
// the last of them.
std::shared_ptr<Tile_Cache> Background_Run_Cache(const std::string& folder) {
    // Weak pointers only, so an entry does not keep its cache alive; an expired entry stays in the
    // map and is refilled by the next view over that folder.
    static std::map<std::string, std::weak_ptr<Tile_Cache>> caches;
    std::weak_ptr<Tile_Cache>& kept = caches[folder];
    std::shared_ptr<Tile_Cache> cache = kept.lock();
    // Read right to left: cache takes the new object and holds it, then kept watches it. Assigned
    // to kept alone, the object would be destroyed at once.
    if (!cache) kept = cache = std::make_shared<Tile_Cache>(folder);
    return cache;
}

}  // namespace

struct Background_View::Impl {
    // A window's progress label as the downloads' progress display.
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
    // Not owned: whoever binds a setting keeps it alive until it is unbound or the view is gone.
    BackImage_Setting* bound = nullptr;
    Attribute_Data no_data;
    std::shared_ptr<Tile_Cache> tiles;
    RVMap own_image_sets;
    RVMap* image_sets = nullptr;  // the program's; null: own_image_sets
    bool image_sets_read = false;
    Folder_Setting_Info own_folders;
    Background_Sources sources;
    // Before the prefetch: its destructor hides the progress display.
    Fetch_Progress progress;
    Background_Prefetch prefetch;
    std::function<void()> redraw;

    // The sources keep the address of own_image_sets, which stays good because Impl sits on the
    // heap and is not moved.
    explicit Impl(const std::string& folder) : tiles(Background_Run_Cache(folder)) { Update_Sources(); }
    BackImage_Setting& Back() { return bound ? *bound : style.Back_Image; }
    RVMap& Image_Sets() { return image_sets ? *image_sets : own_image_sets; }
    void Update_Sources() {
        sources.Tiles = tiles.get();
        sources.Image_Sets = &Image_Sets();
    }
    void Read_Image_Sets(const Folder_Setting_Info& folders) {
        // While the program's sets are in use the flag stays unset, so the view's own can still be
        // read after a later Set_Image_Sets(nullptr).
        if (image_sets || image_sets_read) return;
        image_sets_read = true;  // once; an unusable folder is no error here
        const std::string& f = folders.Folder[Folder_RVMap];
        if (!f.empty()) own_image_sets.GetRVMapData(f);
    }
    // A pass over the map alone with the setting drawn, for the windows
    // that draw the background themselves.
    template <class Draw>
    void With_Pass(Draw_Canvas& dc, const Map_Data& map, Draw draw) {
        style.Back_Image = Back();
        Map_Draw_Record record;
        Map_Draw_Pass pass(dc, no_data, map, style, record);
        draw(pass);
    }
};

Background_View::Background_View(const std::string& cache_folder, std::function<void()> redraw)
    : d_(std::make_unique<Impl>(cache_folder)) {
    d_->redraw = std::move(redraw);
    d_->style.Back_Image.Show = 0;
    d_->prefetch.Set_Progress(&d_->progress);
    QObject::connect(&d_->prefetch, &Background_Prefetch::Finished, &d_->prefetch, [this](int fetched, int) {
        // A run that brought nothing causes no redraw; a window that fetches again on each redraw
        // would otherwise loop on files that keep failing.
        if (fetched > 0 && d_->redraw) d_->redraw();
    });
}

// Cancelled while Impl is still whole: redraw is declared after prefetch and is therefore
// destroyed before it.
Background_View::~Background_View() { d_->prefetch.Cancel(); }

BackImage_Setting& Background_View::Setting() { return d_->Back(); }

void Background_View::Bind_Setting(BackImage_Setting* setting) { d_->bound = setting; }

bool Background_View::Shown() const { return d_->Back().Show == -1; }

void Background_View::Set_Tile_Services(const Tile_Service_Tables* tables) {
    // Not left null here, as Draw_Credit and Show_Dialog dereference it unchecked.
    d_->sources.Tile_Services = tables ? tables : &Program_Tile_Services;
}

void Background_View::Set_Image_Sets(RVMap* image_sets) {
    d_->image_sets = image_sets;
    d_->Update_Sources();
}

void Background_View::Set_Speed(int32_t back_image_speed) { d_->sources.BackImageSpeed = back_image_speed; }

const Background_Sources* Background_View::Sources() { return &d_->sources; }

std::string Background_View::Tile_Folder() { return d_->tiles->Folder(); }

void Background_View::Draw(Draw_Canvas& dc, const Map_Data& map) {
    if (!Shown()) return;
    d_->With_Pass(dc, map, [this](Map_Draw_Pass& pass) { Draw_Background_Image(pass, d_->sources); });
}

void Background_View::Draw_Credit(Draw_Canvas& dc, const Map_Data& map) {
    if (!Shown()) return;
    d_->With_Pass(dc, map,
                  [this](Map_Draw_Pass& pass) { Draw_Background_Credit(pass, *d_->sources.Tile_Services, false); });
}

void Background_View::Fetch_Missing(const Draw_Context& ctx, const Map_Info& map, ProgressLabel* progress) {
    if (!Shown()) return;
    // Set before the request, so that progress calls made by it find the new label. The pointer is
    // kept after return, so the label must outlive the downloads; null silences the display.
    d_->progress.Label = progress;
    d_->prefetch.Request(Plan_Background_Downloads(d_->Back(), ctx, map, d_->sources));
}

bool Background_View::Show_Dialog(QWidget* owner, const Map_Info& map, const Rect_Data& extent,
                                  Folder_Setting_Info* folders, bool editor_visible) {
    Folder_Setting_Info& f = folders ? *folders : d_->own_folders;
    d_->Read_Image_Sets(f);
    Background_Dialog_Data data{d_->Back(),     f,      d_->Image_Sets(), *d_->sources.Tile_Services,
                                map,            extent, editor_visible};
    return Show_Background_Dialog(data, owner);
}
