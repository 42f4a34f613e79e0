/*
 * The form collects its values in members, checks them and posts them. Dropdown callbacks and
 * PickImage fill those members while the player works; the text fields are read only at
 * submission. ClearWarnings begins a submission by scheduling SubmitDetails, which either raises
 * warnings or starts SendDetails with both photos. The image1 and image2 flags tie the parts
 * together: the loading pair drives the spinners in Update, and the loaded pair tells
 * SubmitDetails whether the photos are there.
 */
#include "client/account/KYCHandler.h"

#include "client/account/AccountCommon.h"
#include "client/core/SessionAnalytics.h"
#include "client/account/GalleryPicturePick.h"
#include "client/account/UserProfile.h"
#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "engine/input/Input.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"
#include "platform/vendors/SecretGuard.h"

namespace arena {

using engine::GameObject;

namespace {

std::string Typed(const engine::Ref<engine::InputField>& f) { return f ? f->text() : std::string(); }

// The entry at position - 1 of a list whose dropdown carries one placeholder
// option first; the placeholder itself (or a position past the list) chooses nothing.
void ChooseAfterPlaceholder(const std::vector<std::string>& list, int position, std::string& value) {
  // Position 9 in state_list reads entry 8, "Delhi". Position 0 leaves value as it was, so an
  // earlier choice survives a return to the placeholder.
  if (position >= 1 && size_t(position) <= list.size()) value = list[size_t(position) - 1];
}

void Spin(const engine::Ref<engine::RectTransform>& part, float degrees) {
  if (part) part->gameObject()->transform().Rotate(engine::Vector3(0, 0, degrees));
}

void ShowPart(const engine::Ref<engine::RectTransform>& part, bool on) {
  if (part) account::SetActive(part->gameObject(), on);
}

}  // namespace

KYCHandler::KYCHandler() : kyc_url("insert_kyc") {
  idProof_list = {"Aadhar Card", "Pan Card", "Driving License"};
  state_list = {"Andhra Pradesh", "Arunachal Pradesh", "Assam", "Bihar", "Chhattisgarh", "Chandigarh",
                "Dadra and Nagar Haveli", "Daman and Diu", "Delhi", "Goa", "Gujarat", "Haryana",
                "Himachal Pradesh", "Jammu and Kashmir", "Jharkhand", "Karnataka", "Kerala", "Madhya Pradesh",
                "Maharashtra", "Manipur", "Meghalaya", "Mizoram", "Nagaland", "Orissa", "Punjab", "Pondicherry",
                "Rajasthan", "Sikkim", "Tamil Nadu", "Tripura", "Uttar Pradesh", "Uttarakhand", "West Bengal"};
}

void KYCHandler::Awake() {
  // ClearWarnings invokes the submission by this name, so the two strings have to stay equal.
  RegisterMethod("SubmitDetails", [this] { SubmitDetails(); });
  for (std::string* v : {&ID_TYPE, &ID_NUMBER, &FIRST_NAME, &LAST_NAME, &MOB_NO, &STATE, &DATE, &MONTH, &YEAR})
    v->clear();
  date_list.clear();
  month_list.clear();
  year_list.clear();
  // The Select methods look positions up in these same lists, so their order must match the order
  // of the dropdown options. With the placeholder at 0, year position 1 is 1950 and position 51 is
  // 2000.
  for (int d = 1; d <= 31; ++d) date_list.push_back(platform::Fmt::Int(d));
  for (int m = 1; m <= 12; ++m) month_list.push_back(platform::Fmt::Int(m));
  for (int y = 1950; y <= 2017; ++y) year_list.push_back(platform::Fmt::Int(y));
  if (dropDown_IDtype) dropDown_IDtype->AddOptions(idProof_list);
  if (dropDown_state) dropDown_state->AddOptions(state_list);
  if (dropDown_date) dropDown_date->AddOptions(date_list);
  if (dropDown_month) dropDown_month->AddOptions(month_list);
  if (dropDown_year) dropDown_year->AddOptions(year_list);
}

void KYCHandler::Enable() {
  account::SetActive(image_loaded1.get(), false);
  account::SetActive(image_loaded2.get(), false);
}

// --- selections

void KYCHandler::SelectIdType(int position) {
  // The ID type is kept as a number counted from 1, not as its name: position 0, "Aadhar Card",
  // becomes 1 and position 2, "Driving License", becomes 3. This list has no placeholder, so
  // position 0 is a real choice here.
  if (position >= 0) ID_TYPE = platform::Fmt::Int(position + 1);
}
void KYCHandler::SelectState(int position) { ChooseAfterPlaceholder(state_list, position, STATE); }
void KYCHandler::SelectDate(int position) { ChooseAfterPlaceholder(date_list, position, DATE); }
void KYCHandler::SelectMonth(int position) { ChooseAfterPlaceholder(month_list, position, MONTH); }
void KYCHandler::SelectYear(int position) { ChooseAfterPlaceholder(year_list, position, YEAR); }

// --- photos

void KYCHandler::PickImage(int isFront) {
  // The value 1 means the front; any other value is taken as the back.
  const bool front = isFront == 1;
  if (front) {
    image1_loading = true;
    ShowPart(img_loadFront1, true);
    ShowPart(img_loadBack1, true);
  } else {
    image2_loading = true;
    ShowPart(img_loadFront2, true);
    ShowPart(img_loadBack2, true);
  }
  StartTask(PickPhoto(front));
}

engine::Task KYCHandler::PickPhoto(bool front) {
  // Pick writes through a reference to this local, which lives in the suspended task until the
  // picker answers. The member photo is replaced only after a successful load, so a cancelled pick
  // keeps the earlier one.
  engine::TexturePtr picture;
  co_await GalleryPicturePick::Pick(kPhotoSide, picture);
  if (!picture) co_return;  // cancelled or unreadable: the spinner keeps turning
  if (front) {
    photo_textureFront = std::move(picture);
    image1_loading = false;  // the spinner stops; its parts stay until the next submit
    account::SetActive(image_loaded1.get(), true);
    image1_loaded = true;
  } else {
    photo_textureBack = std::move(picture);
    image2_loading = false;  // the spinner stops; its parts stay until the next submit
    account::SetActive(image_loaded2.get(), true);
    image2_loaded = true;
  }
}

void KYCHandler::Update() {
  // Scaling by the frame time keeps the speed independent of the frame rate: a frame of 0.02 s
  // turns the part by -7 degrees. Only the front parts turn; the back parts are just shown behind
  // the same flags.
  const float step = kSpinSpeed * engine::Time::deltaTime();
  if (image1_loading) Spin(img_loadFront1, step);
  if (image2_loading) Spin(img_loadFront2, step);
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackButton();
}

// --- submission

std::vector<GameObject*> KYCHandler::Warnings() const {
  return {warning_IdType.get(),    warning_IdNumber.get(), warning_firstName.get(), warning_lastname.get(),
          warning_mobNumber.get(), warning_state.get(),    warning_dob.get(),       warning_Idimage.get()};
}

// This is the first half of a submission: old warnings and spinner parts disappear at once, and
// the check follows kSubmitDelay later, so warnings that still apply visibly come back. The
// loading and loaded flags are left alone, because SubmitDetails still has to read them.
void KYCHandler::ClearWarnings() {
  for (GameObject* w : Warnings()) account::SetActive(w, false);
  ShowPart(img_loadFront1, false);
  ShowPart(img_loadBack1, false);
  ShowPart(img_loadFront2, false);
  ShowPart(img_loadBack2, false);
  Invoke("SubmitDetails", kSubmitDelay);
}

void KYCHandler::SubmitDetails() {
  ID_NUMBER = Typed(IF_idNumber);
  FIRST_NAME = Typed(IF_firstName);
  LAST_NAME = Typed(IF_lastName);
  MOB_NO = Typed(IF_mobileNo);
  // The ID type the dropdown shows counts as chosen: its first entry can
  // never fire a change, being selected from the start.
  if (ID_TYPE.empty() && dropDown_IDtype && !dropDown_IDtype->options.empty())
    SelectIdType(dropDown_IDtype->value());

  // Only emptiness is checked here: the input fields limit length and
  // characters as they are typed, and the server judges the values.
  const bool idTypeOk = !ID_TYPE.empty();
  const bool idNumberOk = !ID_NUMBER.empty();
  const bool firstOk = !FIRST_NAME.empty();
  const bool lastOk = !LAST_NAME.empty();
  const bool mobileOk = !MOB_NO.empty();
  const bool stateOk = !STATE.empty();
  // The date counts as given only when all three parts were chosen, and one warning covers them
  // together.
  const bool dobOk = !DATE.empty() && !MONTH.empty() && !YEAR.empty();
  // The flags decide here, not the textures, which stay set after an earlier submission.
  const bool photosOk = image1_loaded && image2_loaded;

  // Each warning is set both ways, so this pass also hides those whose value has since been filled
  // in.
  account::SetActive(warning_IdType.get(), !idTypeOk);
  account::SetActive(warning_IdNumber.get(), !idNumberOk);
  account::SetActive(warning_firstName.get(), !firstOk);
  account::SetActive(warning_lastname.get(), !lastOk);
  account::SetActive(warning_mobNumber.get(), !mobileOk);
  account::SetActive(warning_state.get(), !stateOk);
  account::SetActive(warning_dob.get(), !dobOk);
  account::SetActive(warning_Idimage.get(), !photosOk);

  if (!(idTypeOk && idNumberOk && firstOk && lastOk && mobileOk && stateOk && dobOk && photosOk)) {
    account::SetActive(error_popUp.get(), true);
    return;
  }
  account::SetActive(LoadingPanel.get(), true);
  // Resetting the loaded flags means a further submission needs both photos picked again, whatever
  // the outcome of this one.
  image1_loaded = image2_loaded = false;
  image1_loading = image2_loading = false;
  StartTask(SendDetails(photo_textureFront, photo_textureBack));
}

// The photos come in as the task's own shared pointers, so a new pick during the upload cannot
// swap them. SubmitDetails has already turned the loading panel on, so each way out of this task
// has to turn it off.
engine::Task KYCHandler::SendDetails(engine::TexturePtr front, engine::TexturePtr back) {
  GameManager* gm = GameManager::instance;
  if (!gm || !front || !back) {
    account::SetActive(LoadingPanel.get(), false);
    co_return;
  }
  // These values are registered before the form is built, so the guard knows them by the time the
  // request and the later analytics event happen.
  platform::SecretGuard::Remember("kyc id number", ID_NUMBER);
  platform::SecretGuard::Remember("kyc mobile number", MOB_NO);
  // The order is year, month, day, joined from the picked texts as they are: "1990", "12" and "31"
  // give "1990-12-31".
  const std::string dob = YEAR + "-" + MONTH + "-" + DATE;
  platform::SecretGuard::Remember("kyc date of birth", dob);

  std::vector<uint8_t> frontPng = GalleryPicturePick::EncodeForUpload(*front, kPhotoSide);
  std::vector<uint8_t> backPng = GalleryPicturePick::EncodeForUpload(*back, kPhotoSide);
  // Both photos are encoded before any field is filled in, so one failure stops the whole post and
  // no half-complete form goes out. The player sees the same photo warning as for a missing
  // picture.
  if (frontPng.empty() || backPng.empty()) {
    engine::Debug::Log("identity photos could not be encoded; nothing sent");
    account::SetActive(LoadingPanel.get(), false);
    account::SetActive(warning_Idimage.get(), true);
    account::SetActive(error_popUp.get(), true);
    co_return;
  }
  form = platform::Form();
  form.AddField("player_id", gm->PLAYER_ID);
  form.AddField("login_token", gm->LOGIN_TOKEN);
  form.AddField("id_type", ID_TYPE);
  form.AddField("id_number", ID_NUMBER);
  form.AddField("first_name", FIRST_NAME);
  form.AddField("last_name", LAST_NAME);
  form.AddField("mobile", MOB_NO);
  form.AddField("state", STATE);
  form.AddField("version_no", gm->VERSION_NO);
  form.AddField("dob", dob);
  form.AddBinaryData("file", std::move(frontPng), "photo_id1.png", "image/png");
  form.AddBinaryData("file2", std::move(backPng), "photo_id2.png", "image/png");
  platform::RequestOptions secret;
  secret.secret = true;
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(kyc_url), form, secret);
  form = platform::Form();  // the values go with the request
  // Turned off before the answer is examined, so success, refusal and transport failure all
  // release the screen.
  account::SetActive(LoadingPanel.get(), false);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  // Only the exact status "success" opens the submitted panel; any other answer goes whole to
  // HandleError.
  if (platform::JSON::Parse(r.text)["status"].ValueView() == "success") {
    account::SetActive(KYCSubmitted_panel.get(), true);
    SessionAnalytics::LogEvent("KYC Submitted");
    co_return;
  }
  if (errorHandler) errorHandler->HandleError(r.text);
}

// --- closing

void KYCHandler::CloseKYCSubmitted() {
  // The profile is brought up before this object switches itself off, so the player returns to it
  // and not to the form.
  account::SetActive(KYCSubmitted_panel.get(), false);
  if (userProfile) userProfile->ShowProfile();
  gameObject()->SetActive(false);
}

void KYCHandler::CloseErrorPopUp() { account::SetActive(error_popUp.get(), false); }

void KYCHandler::BackButton() {
  if (!tabHandler) return;
  // Escape acts only when the topmost object is one of this form's two popups; anything else on
  // top is left alone.
  GameObject* top = tabHandler->currentVisibleObject.TopAtBackPress();
  if (!top) return;
  if (top == KYCSubmitted_panel.get()) CloseKYCSubmitted();
  else if (top == error_popUp.get()) CloseErrorPopUp();
}

}  // namespace arena
