// The outside addresses of the web map page: the background layers the
// viewer offers (tile address templates with the credit each must show).
// The exported page carries a copy of this file beside it; edit the copy
// to use other servers.  Without a network the page works all the same,
// only without a background.
var zvViewerSettings = {
  base: {name: 'OpenStreetMap', url: 'https://tile.openstreetmap.org/{z}/{x}/{y}.png',
         credit: '&copy; <a href="https://www.openstreetmap.org/copyright">OpenStreetMap</a> contributors', maxZoom: 19},
  mapTypes: {
    CJ4: {url: 'https://cyberjapandata.gsi.go.jp/xyz/std/{z}/{x}/{y}.png', maxZoom: 18},
    CJ4ORTHO: {url: 'https://cyberjapandata.gsi.go.jp/xyz/ort/{z}/{x}/{y}.jpg', maxZoom: 18},
    NLII1: {url: 'https://cyberjapandata.gsi.go.jp/xyz/gazo1/{z}/{x}/{y}.jpg', maxZoom: 17},
    NLII4: {url: 'https://cyberjapandata.gsi.go.jp/xyz/gazo4/{z}/{x}/{y}.jpg', maxZoom: 17},
    TOHO1: {url: 'https://cyberjapandata.gsi.go.jp/xyz/toho1/{z}/{x}/{y}.jpg', maxZoom: 18},
    TOHO2: {url: 'https://cyberjapandata.gsi.go.jp/xyz/toho2/{z}/{x}/{y}.jpg', maxZoom: 18},
    GSIMap: {url: 'https://cyberjapandata.gsi.go.jp/xyz/relief/{z}/{x}/{y}.png', maxZoom: 15},
    OSMap: {url: 'https://tile.openstreetmap.org/{z}/{x}/{y}.png', maxZoom: 19,
            credit: '&copy; <a href="https://www.openstreetmap.org/copyright">OpenStreetMap</a> contributors'}
  },
  gsiCredit: '<a href="https://maps.gsi.go.jp/development/ichiran.html">地理院タイル</a>'
};
